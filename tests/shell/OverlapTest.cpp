#include "shell/Launch.h"
#include "platform/DisplayObject.h"
#include "platform/Image.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "tests/support/Ink.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A text's edge may reach this far into a control or past its clip: anti-aliased edges.
constexpr double kTouching = 0.5; // units
// Two texts' letters keep at least this much space between them, or they read as one.
constexpr double kTextGap = 1; // units

struct Row {
    PhoneShape shape;
    int idio;
};

void PrintTo(const Row &row, std::ostream *os) {
    *os << row.shape.name << (row.idio == 2 ? " English" : " Portuguese");
}

std::string rowName(const ::testing::TestParamInfo<Row> &row) {
    QString label = QString::fromLatin1(row.param.shape.name);
    label.remove(QLatin1Char('-'));
    return label.toStdString() + (row.param.idio == 2 ? "_en" : "_pt");
}

// A glass of margins alone, as --safe-area gives it: top, right, bottom, left.
tl::Glass margins(double top, double right, double bottom, double left) {
    tl::Glass glass;
    glass.insets = QMarginsF(left, top, right, bottom);
    return glass;
}

// The phones at their logical sizes (1080x2400 at 2.625, 1284x2778 at 3), with their glass.
tl::Glass pixel7AtDensity() {
    tl::Glass glass;
    constexpr double kDensity = 2.625;
    glass.insets = QMarginsF(0, 136 / kDensity, 0, 0);
    glass.cornerRadius = 105 / kDensity;
    glass.cutOut.addEllipse(QPointF(540, 68) / kDensity, 34 / kDensity, 34 / kDensity);
    return glass;
}

tl::Glass iphoneProMax() {
    tl::Glass glass = margins(47, 0, 34, 0);
    glass.cornerRadius = 53.33;
    return glass;
}

std::vector<Row> rows() {
    std::vector<Row> all;
    QList<PhoneShape> shapes = phoneShapes();
    // Besides the named phones: a square, a ratio of exactly 1.3, and two tablets between; the
    // phones' logical sizes with their glass, and margins alone on a tall phone and on 1.3.
    shapes.append({"square", {1000, 1000}, {}});
    shapes.append({"ratio1_25", {768, 960}, {}});
    shapes.append({"ratio1_3", {1000, 1300}, {}});
    shapes.append({"ratio4_3", {768, 1024}, {}});
    shapes.append({"phone411", {411, 914}, pixel7AtDensity()});
    shapes.append({"phone428", {428, 926}, iphoneProMax()});
    shapes.append({"phone360margins", {360, 800}, margins(24, 0, 16, 0)});
    shapes.append({"ratio1_3margins", {1000, 1300}, margins(40, 30, 60, 30)});
    for (const PhoneShape &shape : std::as_const(shapes)) {
        for (const int idio : {1, 2})
            all.push_back({shape, idio});
    }
    return all;
}

bool drawn(const QGraphicsItem *item) {
    if (!item->isVisible() || item->effectiveOpacity() <= 0 ||
        item->flags().testFlag(QGraphicsItem::ItemHasNoContents))
        return false;
    return true;
}

// The part of the screen where an item can show: its clipping ancestors' bounds, the screen.
QRectF clipOf(const QGraphicsItem *item, const QRectF &screen) {
    QRectF clip = screen;
    for (const QGraphicsItem *a = item->parentItem(); a; a = a->parentItem()) {
        if (a->flags().testFlag(QGraphicsItem::ItemClipsChildrenToShape))
            clip &= a->sceneBoundingRect();
    }
    return clip;
}

const tl::ScrollView *scrollViewOf(const QGraphicsItem *item) {
    for (const QGraphicsItem *a = item->parentItem(); a; a = a->parentItem()) {
        if (const auto *view = dynamic_cast<const tl::ScrollView *>(a->toGraphicsObject()))
            return view;
    }
    return nullptr;
}

struct Readable {
    tl::DisplayObject *object;
    bool text;
    QRectF ink;     // on screen, whole
    QRectF visible; // the part that shows
    QString what;
};

QString describe(const tl::DisplayObject *o, const QRectF &r) {
    return QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7")
        .arg(tl::DisplayObject::kindName(o->kind()), o->name(), o->textContent().left(40))
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

bool overlap(const QRectF &a, const QRectF &b, double gap) {
    // Positive gap: closer than that is too close; negative: they may overlap that far.
    const QRectF both = a.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2) &
                        b.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2);
    return both.width() > 0 && both.height() > 0;
}

class EveryScreenReads : public ::testing::TestWithParam<Row> {};

// Whether what shows of an object lies in the safe area and clear of what the glass hides.
bool underTheGlass(const tl::Stage &stage, const QRectF &visible) {
    const QRectF inside = visible.adjusted(kTouching, kTouching, -kTouching, -kTouching);
    if (inside.isEmpty())
        return false;
    const QRectF safe = stage.safeArea();
    return !safe.contains(inside) || stage.glassHidden().intersects(inside);
}

// On every phone shape with its glass and in both languages, each screen scrolled through from
// top to bottom: no two texts overlap, no text runs into a control (a caption lies wholly on its
// control), no text is cut by what clips it, a text in a scroll view shows on the content panel
// only, every text can be seen whole, and nothing that carries meaning (a text, a control, a
// picture that is no background) shows outside the safe area or under the glass.
TEST_P(EveryScreenReads, NoTextOverlapsOrIsCutAndNothingLiesUnderTheGlass) {
    const Row row = GetParam();
    TestApp t(row.shape.pixels, false, false, {}, std::nullopt, row.shape.glass);
    const tl::Stage &stage = t.app().rt().stage();
    const QStringList scenes = t.app().rt().scenes().names();
    QHash<tl::DisplayObject *, QRectF> inks;
    for (const QString &scene : scenes) {
        t.state().idio = row.idio;
        t.state().fotodrovel = 2;
        t.state().go = 10;
        t.state().pic = 8;
        t.go(scene == QStringLiteral("scene1") ? QStringLiteral("historia")
                                               : QStringLiteral("scene1"));
        t.go(scene);
        t.wait(700);
        inks.clear();
        // The window draws the content area, or where the screen placed its tree.
        const QRectF screen = t.app().rt().stage().shownArea();

        QList<tl::ScrollView *> views;
        std::optional<QRectF> contentPanel;
        for (tl::DisplayObject *o : t.objects()) {
            if (auto *view = dynamic_cast<tl::ScrollView *>(o))
                views.append(view);
            if (o->kind() == tl::DisplayObject::Kind::Image &&
                o->file() == QStringLiteral("varios/fundo2.png") && drawn(o))
                contentPanel = o->sceneBoundingRect();
        }
        // Each scroll view from its top to its bottom, a quarter of its height at a time; the
        // others stay at the top meanwhile.
        QList<std::pair<tl::ScrollView *, double>> positions{{nullptr, 0}};
        for (tl::ScrollView *view : views) {
            const double step = view->height() / 4;
            for (double y = 0; y > view->minScrollY(); y -= step)
                positions.append({view, y});
            positions.append({view, view->minScrollY()});
        }
        QSet<tl::DisplayObject *> seenWhole;
        QSet<std::pair<tl::DisplayObject *, tl::DisplayObject *>> reported;
        QSet<tl::DisplayObject *> texts;
        for (const auto &[scrolled, y] : positions) {
            for (tl::ScrollView *view : views)
                view->scrollToY(view == scrolled ? y : 0, 0);
            t.wait(50);
            const QString where =
                QStringLiteral("%1 on %2, %3, scrolled to %4")
                    .arg(scene, QString::fromLatin1(row.shape.name),
                         row.idio == 2 ? QStringLiteral("English") : QStringLiteral("Portuguese"))
                    .arg(scrolled ? scrolled->scrollY() : 0.0);

            for (tl::DisplayObject *o : t.objects()) {
                // The press clipping goes wherever the fingers take it, as a photograph
                // viewer's picture does.
                if (!drawn(o) || tl::Stage::fillsScreen(o) ||
                    o->kind() == tl::DisplayObject::Kind::Group ||
                    o->kind() == tl::DisplayObject::Kind::Container ||
                    o->kind() == tl::DisplayObject::Kind::Scroll ||
                    o->name() == QStringLiteral("clipping"))
                    continue;
                QRectF box = o->sceneBoundingRect();
                if (o->kind() == tl::DisplayObject::Kind::Text) {
                    auto it = inks.find(o);
                    if (it == inks.end())
                        it = inks.insert(o, inkOf(static_cast<tl::Text *>(o)));
                    box = o->mapRectToScene(*it);
                }
                const QRectF visible = box & clipOf(o, screen);
                EXPECT_FALSE(underTheGlass(stage, visible))
                    << "under the glass: " << describe(o, visible).toStdString() << " in "
                    << where.toStdString();
            }

            QList<Readable> readables;
            for (tl::DisplayObject *o : t.objects()) {
                const bool isText = o->kind() == tl::DisplayObject::Kind::Text;
                const bool isControl = o->kind() == tl::DisplayObject::Kind::Button ||
                                       o->kind() == tl::DisplayObject::Kind::Switch;
                if ((!isText && !isControl) || !drawn(o))
                    continue;
                QRectF ink;
                if (isText) {
                    auto it = inks.find(o);
                    if (it == inks.end())
                        it = inks.insert(o, inkOf(static_cast<tl::Text *>(o)));
                    if (it->isEmpty())
                        continue;
                    ink = o->mapRectToScene(*it);
                    texts.insert(o);
                } else {
                    ink = o->sceneBoundingRect();
                }
                const QRectF clip = clipOf(o, screen);
                const QRectF visible = ink & clip;
                if (visible.isEmpty())
                    continue;
                const QString what = describe(o, ink);
                if (isText) {
                    // Sideways nothing scrolls: a text is whole across or it is cut.
                    EXPECT_GE(ink.left(), clip.left() - kTouching)
                        << "cut: " << what.toStdString() << " in " << where.toStdString();
                    EXPECT_LE(ink.right(), clip.right() + kTouching)
                        << "cut: " << what.toStdString() << " in " << where.toStdString();
                    if (ink.top() >= clip.top() - kTouching &&
                        ink.bottom() <= clip.bottom() + kTouching)
                        seenWhole.insert(o);
                    if (contentPanel && scrollViewOf(o)) {
                        EXPECT_TRUE(contentPanel->adjusted(-kTouching, -kTouching, kTouching,
                                                           kTouching)
                                        .contains(visible))
                            << "off the content panel: " << what.toStdString() << " in "
                            << where.toStdString();
                    }
                }
                readables.append({o, isText, ink, visible, what});
            }
            for (qsizetype i = 0; i < readables.size(); ++i) {
                for (qsizetype j = i + 1; j < readables.size(); ++j) {
                    const Readable &a = readables[i];
                    const Readable &b = readables[j];
                    if (!a.text && !b.text)
                        continue;
                    // A text wholly on a control is its caption (a row's label, a value).
                    const Readable &control = a.text ? b : a;
                    const Readable &text = a.text ? a : b;
                    if (!control.text && control.ink.contains(text.ink))
                        continue;
                    // Once a scene is enough for a pair that stands still while a list
                    // scrolls.
                    if (reported.contains(std::make_pair(a.object, b.object)))
                        continue;
                    const bool both = overlap(a.visible, b.visible,
                                              a.text && b.text ? kTextGap : -kTouching);
                    if (both)
                        reported.insert(std::make_pair(a.object, b.object));
                    EXPECT_FALSE(both) << "overlap: " << a.what.toStdString() << " and " << b.what.toStdString()
                        << " in " << where.toStdString();
                }
            }
        }
        for (tl::DisplayObject *o : std::as_const(texts)) {
            EXPECT_TRUE(seenWhole.contains(o))
                << "never whole: " << describe(o, o->sceneBoundingRect()).toStdString() << " in "
                << scene.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, EveryScreenReads, ::testing::ValuesIn(rows()), rowName);

} // namespace
