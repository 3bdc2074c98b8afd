// justifyFull on arbitrary input. The first three bytes choose the options (the width
// from a table of ordinary and extreme widths, the font size, right to left, whether the
// rest is read as UTF-8 or as raw UTF-16); the rest is the paragraph. Whatever the input,
// the result must hold every word once, in order, on finite lines, with a finite height.
#include "ui/Justify.h"
#include "platform/Group.h"
#include "platform/Runtime.h"
#include "platform/Text.h"

#include <QApplication>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

QApplication *g_app = nullptr;
tl::Runtime *g_runtime = nullptr;

constexpr double kWidths[] = {256,
                              0,
                              -50,
                              1e-300,
                              1e9,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              1,
                              16,
                              320};
constexpr int kMaxFontSize = 64;

QStringList wordsOf(QString text) {
    for (const QChar white : QStringView(u"\t\n\v\f\r"))
        text.replace(white, QLatin1Char(' '));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "justifyFull: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QApplication(*argc, *argv);
    tl::RuntimeOptions options;
    options.manualClock = true;
    options.launchUrls = false;
    // The app's own fonts when the built asset folder is named; the default font otherwise.
    options.assetRoot = qEnvironmentVariable("TESSALINE_ASSETS");
    g_runtime = new tl::Runtime(options);
    // Kept until the process ends, reachable: libFuzzer leaves by exit(), and Qt's font
    // database, made after any exit handler registered here, is gone by the time that handler
    // would take the app down (with the app's fonts registered, that crashed at exit).
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data);
    JustifyOptions options;
    options.maxWidth = kWidths[data[0] % std::size(kWidths)];
    options.fontSize = 1 + data[1] % kMaxFontSize;
    options.font = QStringLiteral("LiberationSans-Regular");
    const bool rtl = data[2] & 1;
    options.rtl = rtl;
    const bool utf16 = data[2] & 2;
    const QString text = utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes + 3),
                                                    qsizetype((size - 3) / 2))
                               : QString::fromUtf8(bytes + 3, qsizetype(size - 3));
    options.text = text;

    std::unique_ptr<tl::Group> paragraph(justify::justifyFull(*g_runtime, options));
    if (!paragraph)
        fail("no paragraph");
    QStringList placed;
    for (QGraphicsItem *child : paragraph->childItems()) {
        const auto *word = dynamic_cast<const tl::Text *>(child->toGraphicsObject());
        if (!word)
            fail("a child that is not a word");
        // Right to left, the lines start at maxWidth: only a finite width gives finite places.
        const bool finiteStart = !rtl || std::isfinite(*options.maxWidth);
        if ((finiteStart && !std::isfinite(word->x())) || !std::isfinite(word->y()))
            fail("a word at a place that is not finite");
        placed.append(word->text());
    }
    if (placed != wordsOf(text))
        fail("the words placed are not the paragraph's words");
    const double height = justify::paragraphHeight(paragraph.get());
    if (!std::isfinite(height) || height < 0 || (height == 0) != placed.isEmpty())
        fail("a height that is not the lines' height");
    return 0;
}
