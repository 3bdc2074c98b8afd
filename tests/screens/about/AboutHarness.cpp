#include "tests/screens/about/AboutHarness.h"

#include "platform/DisplayObject.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"

#include <cmath>

namespace {
constexpr double kBesideItemsOfW = 0.02; // left of every bar, text and row
constexpr double kReachOfView = 0.4;     // the most of the area one drag covers
constexpr int kMaxDrags = 60;

const char *const kPages[] = {"origem", "quemsomos", "notas", "contactos"};
} // namespace

AboutHarness::AboutHarness(QSize screen, bool device,
                           const std::function<void(App &)> &beforeStart,
                           const std::optional<Settings> &ownSettings)
    : TestApp(screen, device, false, beforeStart, ownSettings) {
    setSettleMs(kSettleMs);
}

QString AboutHarness::pageScene(int entry) {
    return QString::fromLatin1(kPages[entry - 1]);
}

void AboutHarness::enter(const QString &scene) {
    go(scene);
    wait(kSettleMs);
}

tl::ImageButton *AboutHarness::entry(int n) const {
    return dynamic_cast<tl::ImageButton *>(find(QStringLiteral("entry%1").arg(n)));
}

QString AboutHarness::label(int n) const {
    const tl::DisplayObject *text = find(QStringLiteral("entryLabel%1").arg(n));
    return text ? text->textContent() : QString();
}

QStringList AboutHarness::labels() const {
    QStringList all;
    for (int n = 1; n <= 4; ++n)
        all.append(label(n));
    return all;
}

QList<tl::ImageButton *> AboutHarness::closeEntries() const {
    QList<tl::ImageButton *> found;
    for (tl::DisplayObject *o : objects(QStringLiteral("button"))) {
        auto *button = static_cast<tl::ImageButton *>(o);
        if (button->normalImage() == QStringLiteral("botoes/close.png"))
            found.append(button);
    }
    return found;
}

tl::ScrollView *AboutHarness::scrollView() const {
    return dynamic_cast<tl::ScrollView *>(find(QStringLiteral("onBottom")));
}

QRectF AboutHarness::scrollArea() const {
    const tl::ScrollView *view = scrollView();
    return view ? view->sceneBoundingRect() : QRectF();
}

void AboutHarness::dragContent(double dy) {
    dragSlowly(QPointF(kBesideItemsOfW * W(), scrollArea().center().y() - dy / 2), dy);
}

void AboutHarness::bringIntoView(const tl::DisplayObject *object) {
    const tl::ScrollView *view = scrollView();
    if (!view)
        return;
    const double reach = kReachOfView * view->height();
    for (int i = 0; i < kMaxDrags; ++i) {
        const double wanted = scrollArea().center().y() - centreOf(object).y();
        if (std::abs(wanted) < 1)
            return;
        const double before = view->scrollY();
        dragContent(qBound(-reach, wanted, reach));
        if (std::abs(view->scrollY() - before) < 0.01)
            return; // the end of the range
    }
}

void AboutHarness::dragUntilStopped(double direction) {
    const tl::ScrollView *view = scrollView();
    for (int i = 0; view && i < kMaxDrags; ++i) {
        const double before = view->scrollY();
        dragContent(direction * kReachOfView * view->height());
        if (std::abs(view->scrollY() - before) < 0.01)
            return;
    }
}

void AboutHarness::scrollToEnd() {
    dragUntilStopped(-1);
}

void AboutHarness::scrollToStart() {
    dragUntilStopped(1);
}

void AboutHarness::release(const tl::DisplayObject *object) {
    bringIntoView(object);
    tap(object);
    wait(kSettleMs);
}
