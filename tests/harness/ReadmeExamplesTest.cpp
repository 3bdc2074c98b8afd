// The README's script examples, read from the README itself and run as a contributor would run
// them, on every named phone: each of their lines runs, and each ends where the README says.

#include "shell/Launch.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Example {
    QString file;     // the script's name, as the README writes it
    QString script;   // its lines
    QStringList args; // what the README runs build/tessaline with
};

// Every "cat > NAME <<'END' ... END" followed by the line that runs build/tessaline on it.
QList<Example> readmeExamples() {
    QFile readme(QStringLiteral(TESSALINE_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    static const QRegularExpression block(
        QStringLiteral("cat > (\\S+) <<'END'\\n(.*?)\\nEND\\nbuild/tessaline ([^\\n]*)\\n"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<Example> examples;
    for (const QRegularExpressionMatch &m : block.globalMatch(text)) {
        examples.append({m.captured(1), m.captured(2) + QLatin1Char('\n'),
                         m.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return examples;
}

// Where each example ends, as the README tells it: the state its last `state` line shows,
// or, for a walk that prints none, a name its reader's output holds.
struct Outcome {
    QString scene;
    int idio = 0;          // 0: not checked
    QString shot;          // a shot it writes, under --out
    QString readerHeading; // a heading its `a11y` lines hold
};

const std::map<QString, Outcome> &outcomes() {
    static const std::map<QString, Outcome> known{
        {QStringLiteral("walk.txt"),
         {QStringLiteral("drovels"), 2, QStringLiteral("simulator-en.png"), {}}},
        {QStringLiteral("reader.txt"), {{}, 0, {}, QString::fromUtf8("Modelo 71, fotografia 3")}},
    };
    return known;
}

QJsonObject lastState(const QStringList &lines) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QJsonObject row = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        if (row.contains(QStringLiteral("scene")) && row.contains(QStringLiteral("idio")))
            return row;
    }
    return {};
}

TEST(ReadmeExamples, AreFoundAndEachHasItsOutcome) {
    const QList<Example> examples = readmeExamples();
    ASSERT_GE(examples.size(), 2) << "the README's script examples were not found";
    for (const Example &e : examples)
        EXPECT_TRUE(outcomes().count(e.file)) << e.file.toStdString() << ": a README example "
                                              << "this test does not know; add where it ends";
}

class ReadmeOnPhone : public ::testing::TestWithParam<const char *> {};

TEST_P(ReadmeOnPhone, EveryExampleRunsToItsEnd) {
    const QString phone = QString::fromLatin1(GetParam());
    for (const Example &e : readmeExamples()) {
        SCOPED_TRACE(e.file.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile script(dir.filePath(e.file));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(e.script.toUtf8());
        script.close();

        const ProcessOutcome r = TestProcess(e.args)
                                     .addArgs({QStringLiteral("--phone"), phone})
                                     .withTestFiles()
                                     .withRuntimeFolder()
                                     .offscreen()
                                     .inFolder(dir.path())
                                     .run();
        ASSERT_TRUE(r.finished);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const auto known = outcomes().find(e.file);
        if (known == outcomes().end())
            continue; // named by the test above
        const Outcome &want = known->second;
        if (!want.scene.isEmpty()) {
            const QJsonObject state = lastState(r.outLines());
            EXPECT_EQ(state.value(QStringLiteral("scene")).toString(), want.scene);
            EXPECT_EQ(state.value(QStringLiteral("idio")).toInt(), want.idio);
        }
        if (!want.shot.isEmpty()) {
            const QString out = e.args.value(e.args.indexOf(QStringLiteral("--out")) + 1);
            EXPECT_TRUE(QFile::exists(QDir(dir.filePath(out)).filePath(want.shot)));
        }
        if (!want.readerHeading.isEmpty()) {
            EXPECT_TRUE(r.out.contains(QStringLiteral("\"name\":\"%1\"").arg(want.readerHeading)))
                << r.out.toStdString();
        }
    }
}

std::vector<const char *> phoneNames() {
    std::vector<const char *> names;
    for (const PhoneShape &shape : phoneShapes())
        names.push_back(shape.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Phones, ReadmeOnPhone, ::testing::ValuesIn(phoneNames()),
                         [](const auto &row) {
                             std::string name = row.param;
                             for (char &c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

} // namespace
