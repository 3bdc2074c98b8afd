#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The asset folder the build wrote, and its manifest.
class AssetFolder {
public:
    static const AssetFolder &built();

    QString root() const { return m_root; }
    QString path(const QString &name) const { return m_root + QLatin1Char('/') + name; }
    // The manifest's lines, in file order.
    const QStringList &manifest() const { return m_manifest; }
    bool contains(const QString &name) const { return m_names.contains(name); }
    // The images of the manifest at one scale: "" for 1x, "@2x" or "@4x".
    QStringList images(const QString &suffix) const;

    // "botoes/go.png" with suffix "@2x" is "botoes/go@2x.png".
    static QString withSuffix(const QString &name, const QString &suffix);

private:
    explicit AssetFolder(QString root);

    QString m_root;
    QStringList m_manifest;
    QSet<QString> m_names;
};
