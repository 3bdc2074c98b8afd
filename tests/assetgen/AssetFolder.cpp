#include "tests/assetgen/AssetFolder.h"

#include <QFile>
#include <QRegularExpression>

const AssetFolder &AssetFolder::built() {
    static const AssetFolder folder(QStringLiteral(TESSALINE_ASSET_DIR));
    return folder;
}

AssetFolder::AssetFolder(QString root)
    : m_root(std::move(root)) {
    QFile file(path(QStringLiteral("manifest.txt")));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString text = QString::fromUtf8(file.readAll());
        m_manifest = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    m_names = QSet<QString>(m_manifest.begin(), m_manifest.end());
}

QStringList AssetFolder::images(const QString &suffix) const {
    static const QRegularExpression image(QStringLiteral("\\.(png|jpg)$"));
    static const QRegularExpression scaled(QStringLiteral("@[24]x\\.(png|jpg)$"));
    QStringList out;
    for (const QString &name : m_manifest) {
        if (!image.match(name).hasMatch())
            continue;
        const bool isScaled = scaled.match(name).hasMatch();
        if (suffix.isEmpty() ? !isScaled : name.contains(suffix + QLatin1Char('.')))
            out << name;
    }
    return out;
}

QString AssetFolder::withSuffix(const QString &name, const QString &suffix) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + suffix + name.mid(dot);
}
