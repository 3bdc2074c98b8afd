#include "tools/assetgen/Generator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace assetgen {

namespace {

// Photographs are JPEG; the larger scales carry more pixels per detail, so they take a
// lower quality for the same look and keep the set small.
int jpegQuality(int scale) {
    switch (scale) {
    case 1:
        return 88;
    case 2:
        return 82;
    default:
        return 76;
    }
}

constexpr std::array<const char *, 4> kGeneratedFolders = {"imagens", "varios", "botoes", "fonts"};
const QString kManifest = QStringLiteral("manifest.txt");

// Removes a file or folder from the asset folder. A symbolic link is removed itself and
// never followed: a link may point into the source tree, whose files must survive.
void removeEntry(const QString &path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    const QDir folder(path);
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        removeEntry(folder.filePath(entry));
    folder.rmdir(path);
}

} // namespace

Generator::Generator(QString outDir, QString realAssetsDir)
    : m_outDir(std::move(outDir))
    , m_realAssetsDir(std::move(realAssetsDir)) {}

QString Generator::scaledName(const QString &name, int scale) {
    if (scale == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

QSize Generator::pixelSize(QSizeF size, int scale) {
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

bool Generator::render(const Asset &asset, int scale, QString *error) const {
    const QSize pixels = pixelSize(asset.size, scale);
    QImage image(pixels,
                 asset.isJpeg() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(asset.isJpeg() ? Qt::white : Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        // Drawing code works in content units; the exact pixel size may round, so the
        // frame is stretched onto it.
        painter.scale(pixels.width() / asset.size.width(), pixels.height() / asset.size.height());
        asset.draw(painter, QRectF(QPointF(0, 0), asset.size));
    }
    const QString path = m_outDir + QLatin1Char('/') + scaledName(asset.name, scale);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, asset.isJpeg() ? "jpg" : "png");
    if (asset.isJpeg())
        writer.setQuality(jpegQuality(scale));
    if (!writer.write(asset.isJpeg() ? image : image.convertToFormat(QImage::Format_ARGB32)) ||
        !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

bool Generator::run() {
    QDir out(m_outDir);
    const bool everything = m_filter.pattern().isEmpty();
    if (everything) {
        // A full run replaces the whole set, so no file of an older generator lingers.
        for (const char *folder : kGeneratedFolders)
            removeEntry(out.filePath(QLatin1String(folder)));
        removeEntry(out.filePath(kManifest));
    }

    struct Job {
        const Asset *asset;
        int scale;
        qint64 cost;
    };
    const std::vector<Asset> assets = AssetList::all();
    std::vector<Job> jobs;
    for (const Asset &asset : assets) {
        if (!everything && !m_filter.match(asset.name).hasMatch())
            continue;
        out.mkpath(QFileInfo(asset.name).path());
        for (int scale : kScales) {
            const QSize pixels = pixelSize(asset.size, scale);
            jobs.push_back({&asset, scale, qint64(pixels.width()) * pixels.height()});
            m_written << scaledName(asset.name, scale);
        }
    }
    // The largest images first, so that no thread is left with a big one at the end.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job &a, const Job &b) { return a.cost > b.cost; });

    std::atomic<std::size_t> next = 0;
    std::mutex errorsLock;
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            QString error;
            if (!render(*jobs[i].asset, jobs[i].scale, &error)) {
                const std::lock_guard lock(errorsLock);
                m_errors << error;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, m_threads); ++i)
        threads.emplace_back(work);
    for (std::thread &thread : threads)
        thread.join();

    if (everything) {
        copyRealFiles();
        writeManifest();
    }
    m_written.removeDuplicates();
    m_written.sort();
    m_errors.sort();
    return m_errors.isEmpty();
}

void Generator::copyRealFiles() {
    if (m_realAssetsDir.isEmpty())
        return;
    const QDir source(m_realAssetsDir);
    QDirIterator it(m_realAssetsDir, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << source.relativeFilePath(it.next());
    files.sort();
    const QDir out(m_outDir);
    for (const QString &relative : files) {
        out.mkpath(QFileInfo(relative).path());
        const QString target = out.filePath(relative);
        QFile::remove(target);
        if (!QFile::copy(source.filePath(relative), target)) {
            m_errors << QStringLiteral("cannot copy %1").arg(relative);
            continue;
        }
        // Copies keep the source's permissions; the build tree's copy must stay writable
        // so that the next run can replace it.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
        m_written << relative;
    }
}

void Generator::writeManifest() {
    m_written.removeDuplicates();
    m_written.sort();
    QSaveFile manifest(QDir(m_outDir).filePath(kManifest));
    if (!manifest.open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_errors << QStringLiteral("cannot write %1").arg(kManifest);
        return;
    }
    for (const QString &name : std::as_const(m_written))
        manifest.write(name.toUtf8() + '\n');
    if (!manifest.commit())
        m_errors << QStringLiteral("cannot write %1").arg(kManifest);
}

} // namespace assetgen
