#include "platform/DisplayObject.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "shell/Launch.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

// Names the phone in failure messages; it has to live beside PhoneShape for GoogleTest to find it.
inline void PrintTo(const PhoneShape &shape, std::ostream *os) {
    *os << shape.name;
}

namespace {

using rows::PrintTo;

// Half a unit of slack for anti-aliased edges.
constexpr double kSlack = 0.5;

std::string shapeName(const ::testing::TestParamInfo<PhoneShape> &row) {
    QString label = QString::fromLatin1(row.param.name);
    label.remove(QLatin1Char('-'));
    return label.toStdString();
}

const tl::ScrollView *scrollViewOf(const QGraphicsItem *item) {
    for (const QGraphicsItem *a = item->parentItem(); a; a = a->parentItem()) {
        if (const auto *view = dynamic_cast<const tl::ScrollView *>(a->toGraphicsObject()))
            return view;
    }
    return nullptr;
}

class EveryScreen : public ::testing::TestWithParam<PhoneShape> {};

// On every phone shape, in both languages: no text runs out of the content area (texts in
// a scroll view may run below it, since scrolling brings them in, but never out sideways),
// and every control stands where a finger can reach it.
TEST_P(EveryScreen, KeepsItsTextsAndControlsOnScreen) {
    TestApp t(GetParam().pixels);
    const QRectF area(0, 0, t.W(), t.H());
    const QStringList scenes = t.app().rt().scenes().names();
    for (const int idio : {1, 2}) {
        t.state().idio = idio;
        t.state().fotodrovel = 2;
        t.state().go = 10;
        t.state().pic = 8;
        for (const QString &scene : scenes) {
            t.go(scene == QStringLiteral("scene1") ? QStringLiteral("historia")
                                                   : QStringLiteral("scene1"));
            t.go(scene);
            t.wait(700);
            for (tl::DisplayObject *object : t.objects()) {
                const QRectF r = object->sceneBoundingRect();
                const tl::ScrollView *view = scrollViewOf(object);
                const QString what = QStringLiteral("%1 (%2) \"%3\" on %4/%5 at %6,%7 %8x%9")
                                         .arg(tl::DisplayObject::kindName(object->kind()),
                                              object->name(), object->textContent().left(30), scene)
                                         .arg(idio)
                                         .arg(r.x())
                                         .arg(r.y())
                                         .arg(r.width())
                                         .arg(r.height());
                if (object->kind() == tl::DisplayObject::Kind::Text) {
                    EXPECT_GE(r.left(), -kSlack) << what.toStdString();
                    EXPECT_LE(r.right(), t.W() + kSlack) << what.toStdString();
                    if (!view) {
                        EXPECT_GE(r.top(), -kSlack) << what.toStdString();
                        EXPECT_LE(r.bottom(), t.H() + kSlack) << what.toStdString();
                    }
                }
                if (object->kind() == tl::DisplayObject::Kind::Button ||
                    object->kind() == tl::DisplayObject::Kind::Switch) {
                    // The section menu's buttons wait above the screen while it is closed.
                    const auto *parent =
                        dynamic_cast<const tl::DisplayObject *>(object->parentObject());
                    if (parent && parent->name() == QStringLiteral("panel"))
                        continue;
                    const QPointF c = r.center();
                    EXPECT_GE(c.x(), 0) << what.toStdString();
                    EXPECT_LE(c.x(), t.W()) << what.toStdString();
                    if (!view) {
                        EXPECT_GE(c.y(), 0) << what.toStdString();
                        EXPECT_LE(c.y(), t.H()) << what.toStdString();
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, EveryScreen, ::testing::ValuesIn(phoneShapes()), shapeName);

} // namespace

#include "platform/Stage.h"
#include "platform/StageView.h"

#include <QImage>

namespace {

struct Band {
    const char *label;
    QSize screen;
    double bandAbove; // units of letterbox band above the content area, about
};

// The window's colour at a point in content units.
QColor shownAt(TestApp &t, QPointF content) {
    tl::StageView &view = t.app().rt().stage().view();
    const QImage shot = view.grab().toImage();
    const QPointF at = view.toViewport(content) * shot.devicePixelRatio();
    return shot.pixelColor(at.toPoint());
}

class HomeInTheBand : public ::testing::TestWithParam<Band> {};

// Home's tree starts at the window's top edge, also where the letterbox leaves a band above
// the content area: what it places there (the top bar, title, toggles, home button) is drawn,
// not painted over by the band. Other screens stand in the content area, the band empty.
TEST_P(HomeInTheBand, DrawsWhatHomePlacesThere) {
    const Band b = GetParam();
    TestApp t(b.screen);
    const tl::Stage &stage = t.app().rt().stage();
    const double top = stage.screenArea().top();
    EXPECT_NEAR(top, -b.bandAbove, 0.5); // the window's pixels round the band
    EXPECT_EQ(stage.shownArea(), QRectF(0, qMin(0.0, top), t.W(), t.H()));
    const QColor band(0, 0, 0);
    // Just under the bar's top edge, clear of the title; and the controls.
    const QPointF barTop(t.W() / 2, qMin(0.0, top) + 1);
    EXPECT_NE(shownAt(t, barTop), band);
    for (const char *name : {"home", "linguaen", "linguapt"}) {
        const tl::DisplayObject *control = t.find(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        const QRectF r = control->sceneBoundingRect();
        EXPECT_TRUE(stage.shownArea().contains(r)) << name;
    }

    t.go(QStringLiteral("historia"));
    EXPECT_EQ(stage.shownArea(), QRectF(0, 0, t.W(), t.H()));
    if (b.bandAbove > 0) {
        EXPECT_EQ(shownAt(t, barTop), band);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HomeInTheBand,
                         ::testing::Values(Band{"ratio1_3", {1000, 1300}, 32},
                                           Band{"iphone5", {640, 1136}, 0},
                                           Band{"square", {1000, 1000}, 0}),
                         rows::ByLabel());

} // namespace
