#include "platform/DisplayObject.h"
#include "platform/Image.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "tests/support/TestApp.h"

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr double kW = 320; // content units on the tests' 640 x 1136 screen
constexpr double kH = 568;
constexpr int kFrameMs = 16;
const QPointF kMiddle(kW / 2, kH / 2);
const QPointF kBackButton(kW - 0.06 * kW, 0.06 * kW);

// Fingers on an article page, through the real view and router.
class Fingers {
public:
    explicit Fingers(bool device)
        : t({640, 1136}, device) {
        t.go(QStringLiteral("news1"));
    }

    void down(int id, QPointF at) { EXPECT_TRUE(t.driver().press(at, id)); }
    void to(int id, QPointF at) {
        t.wait(kFrameMs);
        EXPECT_TRUE(t.driver().move(at, id));
    }
    void up(int id, QPointF at) { EXPECT_TRUE(t.driver().release(at, id)); }
    void tap(QPointF at) { t.driver().tap(at); }

    const tl::DisplayObject *clipping() const { return t.find(QStringLiteral("clipping")); }

    TestApp t;
};

struct Input {
    const char *name;
    bool device;
    std::function<void(Fingers &)> gesture;
};

// Two fingers that come down on one spot, then part and turn.
void coincident(Fingers &f) {
    f.down(1, kMiddle);
    f.down(2, kMiddle);
    f.to(2, kMiddle + QPointF(40, 0));
    f.to(1, kMiddle - QPointF(0, 40));
    f.to(2, kMiddle);
    f.up(1, kMiddle);
    f.up(2, kMiddle);
}

// Five fingers on one spot that move as one and then spread.
void allOnOneSpot(Fingers &f) {
    for (int id = 1; id <= 5; ++id)
        f.down(id, kMiddle);
    for (int id = 1; id <= 5; ++id)
        f.to(id, kMiddle + QPointF(10, 10));
    for (int id = 1; id <= 5; ++id)
        f.to(id, kMiddle + QPointF(10 * id, -7 * id));
    for (int id = 1; id <= 5; ++id)
        f.up(id, kMiddle);
}

// Three hundred fingers down across the clipping, clear of the buttons, each moved outwards,
// then lifted.
void hundredsOfFingers(Fingers &f) {
    constexpr int kFingers = 300;
    QList<QPointF> at;
    for (int id = 1; id <= kFingers; ++id) {
        at.append(QPointF(std::fmod(id * 37.0, kW), 0.2 * kH + std::fmod(id * 53.0, 0.6 * kH)));
        f.down(id, at.last());
    }
    for (int id = 1; id <= kFingers; ++id)
        f.to(id, kMiddle + (at[id - 1] - kMiddle) * 1.2);
    for (int id = 1; id <= kFingers; ++id)
        f.up(id, at[id - 1]);
}

// Fingers reported far outside the screen, as a confused touch panel may.
void farAway(Fingers &f) {
    for (const double far : {1e6, 1e12, 1e100, 1e300, 1e308}) {
        f.down(1, kMiddle);
        f.down(2, QPointF(far, -far));
        f.to(2, QPointF(-far, far));
        f.to(1, QPointF(far, far));
        f.up(1, QPointF(far, far));
        f.up(2, QPointF(-far, far));
    }
}

// Two fingers that start a hair apart and spread to the ends of the screen, again and again:
// each gesture multiplies the scale by a hundred million.
void spreadFromAHair(Fingers &f) {
    for (int gesture = 0; gesture < 60; ++gesture) {
        f.down(1, kMiddle);
        f.down(2, kMiddle + QPointF(1e-5, 0));
        f.to(2, kMiddle + QPointF(150, 0));
        f.up(2, kMiddle + QPointF(150, 0));
        f.up(1, kMiddle);
    }
}

// Desktop simulator: markers put down far away and on one spot, then lifted.
void farMarkers(Fingers &f) {
    const QPointF far(1e12, -1e12);
    f.tap(kMiddle);
    f.tap(kMiddle);
    f.tap(far);
    f.tap(kMiddle + QPointF(30, 0));
    f.tap(far);
    f.tap(kMiddle);
}

const Input kInputs[] = {
    {"coincidentFingers", true, coincident},
    {"allFingersOnOneSpot", true, allOnOneSpot},
    {"hundredsOfFingers", true, hundredsOfFingers},
    {"fingersFarAway", true, farAway},
    {"spreadFromAHair", true, spreadFromAHair},
    {"markersFarAwayAndOnOneSpot", false, farMarkers},
};

void PrintTo(const Input &row, std::ostream *os) {
    *os << row.name;
}

class PinchInput : public ::testing::TestWithParam<Input> {};

// However odd the fingers, the clipping keeps a finite place, turn and scale, the page still
// draws, and its back button still leads to the news list.
TEST_P(PinchInput, KeepsTheClippingFinite) {
    Fingers f(GetParam().device);
    GetParam().gesture(f);

    const tl::DisplayObject *clipping = f.clipping();
    ASSERT_NE(clipping, nullptr);
    const QPointF centre = clipping->localToContent({0, 0});
    EXPECT_TRUE(std::isfinite(centre.x()) && std::isfinite(centre.y()))
        << centre.x() << ", " << centre.y();
    EXPECT_TRUE(std::isfinite(clipping->rotation())) << clipping->rotation();
    EXPECT_TRUE(std::isfinite(clipping->xScale()) && std::isfinite(clipping->yScale()))
        << clipping->xScale() << ", " << clipping->yScale();
    EXPECT_EQ(clipping->xScale(), clipping->yScale());

    QTemporaryDir out;
    EXPECT_TRUE(f.t.driver().shot(out.filePath(QStringLiteral("page.png"))));
    f.tap(kBackButton);
    EXPECT_EQ(f.t.scene(), QStringLiteral("noticias"));
}

INSTANTIATE_TEST_SUITE_P(Fingers, PinchInput, ::testing::ValuesIn(kInputs),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
