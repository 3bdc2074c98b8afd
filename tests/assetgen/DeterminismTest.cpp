// The generator makes the same bytes on every run, whatever the thread count, and the
// same bytes as the build's own run.

#include "tests/assetgen/AssetFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One asset of each kind of drawing: slide, studio photograph and its thumbnail, press
// clipping, row, wordmark, indicator, bilingual buttons.
const QString kSample =
    QStringLiteral(R"(^(imagens/bg3|imagens/catalogo/71/[36]|imagens/fotos/71/3|imagens/news/16|)"
                   R"(varios/(logo|p4|7_1|fundo2)|botoes/(historiaen|historiaenon|calcularpt))\.)");

// Relative path to content hash of every file under root.
QMap<QString, QByteArray> hashes(const QString &root) {
    QMap<QString, QByteArray> out;
    const QDir base(root);
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            out.insert(base.relativeFilePath(file.fileName()),
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

QString generate(const QString &out, int jobs) {
    QProcess generator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    generator.setProcessEnvironment(environment);
    generator.start(QStringLiteral(TESSALINE_ASSETGEN),
                    {QStringLiteral("--out"), out, QStringLiteral("--real-assets"),
                     QStringLiteral(TESSALINE_REPO_DIR "/assets"), QStringLiteral("--only"),
                     kSample, QStringLiteral("--jobs"), QString::number(jobs)});
    if (!generator.waitForFinished(-1) || generator.exitCode() != 0)
        return QString::fromUtf8(generator.readAllStandardError());
    return QString();
}

} // namespace

TEST(Determinism, TwoRunsMakeTheSameBytesAsTheBuild) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    // One run on one thread, one on several: the order of drawing must not matter.
    ASSERT_EQ(generate(first.path(), 1), QString());
    ASSERT_EQ(generate(second.path(), 4), QString());

    const QMap<QString, QByteArray> a = hashes(first.path());
    const QMap<QString, QByteArray> b = hashes(second.path());
    ASSERT_GE(a.size(), 3 * 11) << "the sample drew too little";
    EXPECT_EQ(a.keys(), b.keys());
    const QDir realAssets(QStringLiteral(TESSALINE_REPO_DIR "/assets"));
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        EXPECT_EQ(it.value(), b.value(it.key())) << qPrintable(it.key()) << " differs between runs";
        if (realAssets.exists(it.key()))
            continue; // a real file replaced this one in the build
        QFile built(AssetFolder::built().path(it.key()));
        ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << qPrintable(it.key());
        EXPECT_EQ(it.value(), QCryptographicHash::hash(built.readAll(), QCryptographicHash::Sha256))
            << qPrintable(it.key()) << " differs from the build's";
    }
}
