#pragma once

#include "platform/fonts/ShapedLines.h"

#include <QFont>
#include <QHash>
#include <QString>

namespace tl {

// The app's bundled fonts, registered from an art folder's fonts/ and found by the names the
// screens use (a file's base name: "Pacifico"), and the lines of text shaped in them.
class Fonts {
public:
    explicit Fonts(QString root);
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    // Registers every font file under fonts/. One that cannot be read, or is cut off, is named
    // in one warning (tessaline.art); its texts fall back to the default font.
    void registerAll();
    // A font by its app name, sized in content units, unhinted so that measurements do not
    // depend on the machine's configuration.
    QFont font(const QString &name, double pixelSize) const;
    bool has(const QString &name) const { return m_faces.contains(name); }
    const ShapedLines &lines() const { return m_lines; }

private:
    struct Face {
        QString family;
        QString file;
        // The file's own, so that an installed face of the same family is not taken instead;
        // from its OS/2 table when registered, else read when the font is first asked for
        // (-1 until then).
        mutable int weight = -1;
    };
    QString m_root;
    QHash<QString, Face> m_faces;
    mutable QHash<std::pair<QString, int>, QFont> m_fonts; // by name and pixel size
    ShapedLines m_lines;
};

} // namespace tl
