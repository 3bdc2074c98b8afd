#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Finds the image names that source code asks for: string literals that start with one
// of the asset folders ("imagens/", "varios/", "botoes/") and end in ".png" or ".jpg".
class ImageNames {
public:
    struct Use {
        QString name; // the literal's text
        int line;     // 1-based
    };

    static QList<Use> inSource(const QString &source);

    // Whether a name the code uses is in the set. A name with Qt placeholders ("%1") is
    // built at run time: it is found when some file of the set fits it.
    static bool isIn(const QString &name, const QSet<QString> &names);
};
