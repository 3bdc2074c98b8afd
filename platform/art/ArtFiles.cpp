#include "platform/art/ArtFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tl {

namespace {
constexpr double kScaleFor2x = 1.5;
constexpr double kScaleFor4x = 3.0;
} // namespace

ArtFiles::ArtFiles(QString root)
    : m_root(std::move(root)) {}

QString ArtFiles::suffixFor(double scale) {
    if (scale >= kScaleFor4x)
        return QStringLiteral("@4x");
    if (scale >= kScaleFor2x)
        return QStringLiteral("@2x");
    return {};
}

ArtFiles::File ArtFiles::fileFor(const QString &name, double scale) const {
    const QString suffix = suffixFor(scale);
    const std::pair<QString, QString> key(name, suffix);
    if (const auto it = m_files.constFind(key); it != m_files.constEnd())
        return *it;
    File file{QDir(m_root).filePath(name), name, 1};
    if (!suffix.isEmpty()) {
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        const int slash = int(name.lastIndexOf(QLatin1Char('/')));
        const QString variant =
            dot > slash ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
        const QString path = QDir(m_root).filePath(variant);
        // Whether a name is there (a link that leads nowhere is, and is read and named): a
        // pipe by that name is not opened to find out.
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            file = {path, variant, suffix == QLatin1String("@4x") ? 4 : 2};
    }
    m_files.insert(key, file);
    return file;
}

} // namespace tl
