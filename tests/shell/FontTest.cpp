#include "platform/Assets.h"
#include "tests/support/TestApp.h"

#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

class BundledFont : public ::testing::TestWithParam<const char *> {};

// The app's font names resolve to the bundled files' own family and weight, never to a
// fallback or to another face of the same family that the machine may have installed.
TEST_P(BundledFont, IsTheBundledFace) {
    TestApp t;
    const QString name = QString::fromLatin1(GetParam());
    const QString file = TestApp::assetDir() + QStringLiteral("/fonts/") + name;
    QRawFont raw(file + QStringLiteral(".ttf"), 20);
    if (!raw.isValid())
        raw = QRawFont(file + QStringLiteral(".otf"), 20);
    ASSERT_TRUE(raw.isValid()) << name.toStdString();
    const QFont font = t.app().rt().assets().font(name, 20);
    const QFontInfo shown(font);
    EXPECT_EQ(shown.family(), raw.familyName());
    EXPECT_EQ(shown.weight(), raw.weight());
    EXPECT_EQ(shown.pixelSize(), 20);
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
