#pragma once

#include "tools/assetgen/AssetList.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace assetgen {

// Draws assets at every scale and writes them into an asset folder, copies the real
// files that ship as they are over them, and lists everything in manifest.txt.
class Generator {
public:
    // The output scales and their file-name suffixes: "bg1.jpg", "bg1@2x.jpg", "bg1@4x.jpg".
    static constexpr int kScales[] = {1, 2, 4};

    Generator(QString outDir, QString realAssetsDir);

    // Only assets whose name matches are drawn; an empty pattern draws all of them and
    // first clears what an earlier run left in the folder.
    void setFilter(const QRegularExpression &filter) { m_filter = filter; }
    void setThreads(int threads) { m_threads = threads; }

    // False, with errors() saying why, if a file could not be drawn or written.
    bool run();
    QStringList errors() const { return m_errors; }
    // Relative paths of every file written, sorted.
    QStringList written() const { return m_written; }

    // "imagens/bg1.jpg" at scale 2 is "imagens/bg1@2x.jpg".
    static QString scaledName(const QString &name, int scale);
    // The pixel size of an asset at a scale.
    static QSize pixelSize(QSizeF size, int scale);

private:
    bool render(const Asset &asset, int scale, QString *error) const;
    void copyRealFiles();
    void writeManifest();

    QString m_outDir;
    QString m_realAssetsDir;
    QRegularExpression m_filter;
    int m_threads = 1;
    QStringList m_errors;
    QStringList m_written;
};

} // namespace assetgen
