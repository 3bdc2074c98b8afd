#pragma once

#include <QHash>
#include <QString>

namespace tl {

// Which file holds a picture's art: by its name in the art folder ("imagens/bg1.jpg"), the
// "@2x" variant from 1.5 device pixels per content unit, "@4x" from 3, else the plain file; a
// variant that is not there gives the plain file. The only place that knows the rule.
class ArtFiles {
public:
    explicit ArtFiles(QString root);

    QString root() const { return m_root; }

    struct File {
        QString path;  // to open
        QString shown; // from the art folder, as its warning names it: "imagens/bg1@4x.jpg"
        int density;   // device pixels per unit it is drawn for: 1, 2 or 4
    };
    File fileFor(const QString &name, double scale) const;

    // The variant's suffix for a scale: "", "@2x" or "@4x".
    static QString suffixFor(double scale);

private:
    QString m_root;
    // By name and suffix: asked once, a variant does not come later; its strings are shared
    // by everything that names the file.
    mutable QHash<std::pair<QString, QString>, File> m_files;
};

} // namespace tl
