#include "platform/fonts/Fonts.h"
#include "tests/shell/FontFile.h"
#include "tests/support/TestApp.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

QString bundledFile(const QString &name) {
    const QString base = TestApp::assetDir() + QStringLiteral("/fonts/") + name;
    return QFileInfo::exists(base + QStringLiteral(".ttf")) ? base + QStringLiteral(".ttf")
                                                            : base + QStringLiteral(".otf");
}

class BundledFont : public ::testing::TestWithParam<const char *> {};

// The app's font names resolve to the bundled files' own family and weight, never to a
// fallback or to another face of the same family that the machine may have installed: the
// face drawn carries the bundled file's own OS/2 table. The weight expected is read from
// the file's bytes (Qt 6.4's QRawFont::weight() reads 400 for the ExtraLight face).
TEST_P(BundledFont, IsTheBundledFace) {
    TestApp t;
    const QString name = QString::fromLatin1(GetParam());
    const QByteArray bytes = fontfile::read(bundledFile(name));
    const QRawFont raw(bytes, 20);
    ASSERT_TRUE(raw.isValid()) << name.toStdString();
    const int weight = fontfile::weightOf(bytes);
    ASSERT_GT(weight, 0) << name.toStdString();

    const QFont font = t.app().rt().fonts().font(name, 20);
    const QFontInfo shown(font);
    EXPECT_EQ(shown.family(), raw.familyName());
    EXPECT_EQ(shown.weight(), weight);
    EXPECT_EQ(shown.pixelSize(), 20);
    const QRawFont drawn = QRawFont::fromFont(font);
    EXPECT_TRUE(drawn.fontTable("OS/2") == raw.fontTable("OS/2"))
        << name.toStdString() << ": another face of the family is drawn, "
        << drawn.familyName().toStdString() << " " << drawn.styleName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fonts, BundledFont,
                         ::testing::Values("LiberationSans-Regular", "goodfoot", "Pacifico",
                                           "Simplifica"),
                         [](const ::testing::TestParamInfo<const char *> &row) {
                             QString label = QString::fromLatin1(row.param);
                             label.remove(QLatin1Char('-'));
                             return label.toStdString();
                         });

} // namespace
