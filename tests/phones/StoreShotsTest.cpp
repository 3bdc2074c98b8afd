// The screenshot sizes the stores ask of a listing, and the tour on every phone that makes them.
//
// The stores ask for exact pixels, which the tour draws at one device pixel per pixel, as it
// draws every shape of --all-phones: at 2 or 3 each shot would be that many times larger, so
// these cases are not run again at other densities.

#include "shell/StoreShots.h"

#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(QSize size, std::ostream *os) {
    *os << size.width() << 'x' << size.height();
}
QT_END_NAMESPACE

inline void PrintTo(const StoreShot &shot, std::ostream *os) {
    *os << shot.name;
}

namespace {

// The tour's shots: every screen, in Portuguese and in English.
constexpr int kShotsPerTour = 62;

// One kind of device a store lists the app for, and the sizes its listing takes, as the store's
// documentation gives them (docs/phones.md names the pages).
struct Listing {
    const char *name;
    const char *store; // as StoreShot::store begins
    std::function<bool(QSize)> takes;
};

void PrintTo(const Listing &listing, std::ostream *os) {
    *os << listing.store << ", " << listing.name;
}

bool oneOf(QSize size, std::initializer_list<QSize> sizes) {
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

const Listing kListings[] = {
    // Required of an app that runs on iPhone; smaller iPhones get these scaled down.
    {"iPhone", "App Store",
     [](QSize s) {
         return oneOf(s, {{1260, 2736}, {1290, 2796}, {1320, 2868}});
     }},
    // Required of an app that runs on iPad, as this one does (TARGETED_DEVICE_FAMILY 1,2).
    {"iPad", "App Store",
     [](QSize s) {
         return oneOf(s, {{2064, 2752}, {2048, 2732}});
     }},
    // 16:9 or 9:16, each side 320 to 3840 pixels and the long one at most twice the short one;
    // 1080 pixels a side or more for the listings Google Play recommends apps in.
    {"phone", "Google Play",
     [](QSize s) {
         const int shortSide = std::min(s.width(), s.height());
         const int longSide = std::max(s.width(), s.height());
         return shortSide >= 1080 && longSide <= 3840 && longSide <= 2 * shortSide &&
                longSide * 9 == shortSide * 16;
     }},
};

class StoreListing : public ::testing::TestWithParam<Listing> {};

// Each listing has one size of the table that its store takes, in portrait.
TEST_P(StoreListing, HasOneShotSizeItsStoreTakes) {
    const Listing &listing = GetParam();
    QStringList taken;
    for (const StoreShot &shot : storeShots()) {
        if (QString::fromLatin1(shot.store).startsWith(QLatin1String(listing.store)) &&
            listing.takes(shot.pixels)) {
            taken << QLatin1String(shot.name);
            EXPECT_LT(shot.pixels.width(), shot.pixels.height()) << shot.name;
        }
    }
    EXPECT_EQ(taken.size(), 1) << taken.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreListing, ::testing::ValuesIn(kListings), [](const auto &row) {
    return QString::fromLatin1(row.param.store).remove(QLatin1Char(' ')).toStdString() + "_" +
           row.param.name;
});

// Each size of the table is one a listing takes: nothing the stores no longer ask for.
class StoreShotSize : public ::testing::TestWithParam<StoreShot> {};

TEST_P(StoreShotSize, IsTakenByItsListing) {
    const StoreShot &shot = GetParam();
    int listings = 0;
    for (const Listing &listing : kListings)
        listings += QString::fromLatin1(shot.store).startsWith(QLatin1String(listing.store)) &&
                    listing.takes(shot.pixels);
    EXPECT_EQ(listings, 1) << shot.pixels.width() << "x" << shot.pixels.height();
}

std::string shotName(const ::testing::TestParamInfo<StoreShot> &row) {
    return QString::fromLatin1(row.param.name)
        .replace(QLatin1Char('-'), QLatin1Char('_'))
        .replace(QLatin1Char('.'), QLatin1Char('_'))
        .toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, StoreShotSize, ::testing::ValuesIn(storeShots()), shotName);

// A PNG's size and colour type (2: RGB, no alpha) from its header, without decoding it.
struct PngHeader {
    QSize size;
    int colourType = -1;
};

PngHeader pngHeader(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(26);
    if (head.size() < 26 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    return {
        QSize(int(qFromBigEndian<quint32>(bytes + 16)), int(qFromBigEndian<quint32>(bytes + 20))),
        int(bytes[25])};
}

// The tour on every phone, with the folder of every other shape taken by a file: those fail at
// once, and only this size is drawn.
class StoreTour : public ::testing::TestWithParam<StoreShot> {};

// Every screen in both languages, at exactly the size, opaque, as the stores take them.
TEST_P(StoreTour, WritesEveryScreenAtTheStoresSize) {
    const StoreShot &shot = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir out(dir.path());
    for (const PhoneShape &shape : tourShapes()) {
        if (QLatin1String(shape.name) == QLatin1String(shot.name))
            continue;
        QFile blocker(out.filePath(QLatin1String(shape.name)));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << shape.name;
    }
    const ProcessOutcome run =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--tour"),
                     QStringLiteral("--all-phones"), QStringLiteral("--out"), out.path()})
            .offscreen()
            .withTestFiles()
            .run();
    ASSERT_TRUE(run.finished);
    // The other shapes' folders were refused; this one was not.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    const QDir folder(out.filePath(QLatin1String(shot.name)));
    EXPECT_FALSE(run.err.contains(folder.path() + QLatin1Char('\n'))) << run.err.toStdString();

    const QStringList shots = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_EQ(shots.size(), kShotsPerTour);
    for (const char *name : {"scene1.png", "scene1-en.png", "catalogo.png", "contactos-en.png"})
        EXPECT_TRUE(shots.contains(QLatin1String(name))) << name;
    for (const QString &name : shots) {
        const PngHeader header = pngHeader(folder.filePath(name));
        EXPECT_EQ(header.size, shot.pixels) << name.toStdString();
        EXPECT_EQ(header.colourType, 2) << name.toStdString() << ": not RGB without alpha";
    }
}

INSTANTIATE_TEST_SUITE_P(AllPhones, StoreTour, ::testing::ValuesIn(storeShots()), shotName);

} // namespace
