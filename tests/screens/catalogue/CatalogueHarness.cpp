#include "tests/screens/catalogue/CatalogueHarness.h"

#include "platform/DisplayObject.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"

#include <cmath>

namespace {
constexpr double kBesideItemsOfW = 0.97; // right of every row, text and thumbnail
} // namespace

CatalogueHarness::CatalogueHarness(QSize screen)
    : TestApp(screen) {
    setSettleMs(kSettleMs);
}

void CatalogueHarness::enterCatalogueFromHome() {
    tap(find(QStringLiteral("home")));
    wait(kSettleMs);
    tapSection(QStringLiteral("catalogo"));
}

void CatalogueHarness::tapSection(const QString &scene) {
    tap(button(scene));
    wait(kSettleMs);
}

void CatalogueHarness::openRow(const QString &scene) {
    bringIntoView(kColumn, button(scene));
    pressMoveRelease(button(scene), 0, 0);
}

tl::DisplayObject *CatalogueHarness::button(const QString &name) const {
    for (tl::DisplayObject *o : objects(QStringLiteral("button"))) {
        if (o->name() == name)
            return o;
    }
    return nullptr;
}

tl::DisplayObject *CatalogueHarness::thumbnail(int k) const {
    for (tl::DisplayObject *o : objects(QStringLiteral("button"))) {
        auto *b = static_cast<tl::ImageButton *>(o);
        if (o->name() == QStringLiteral("fotografias1") && b->id() == k)
            return o;
    }
    return nullptr;
}

tl::ScrollView *CatalogueHarness::scrollView(const QString &id) const {
    return static_cast<tl::ScrollView *>(find(id));
}

void CatalogueHarness::bringIntoView(const QString &scrollId, const tl::DisplayObject *object) {
    tl::ScrollView *view = scrollView(scrollId);
    const double top = view->y();
    const double middle = top + view->height() / 2;
    const double wanted = middle - centreOf(object).y();
    const double target = qBound(view->minScrollY(), view->scrollY() + wanted, 0.0);
    // At most 0.4 of the area per drag, so that the finger stays on the scroll view.
    const double reach = 0.4 * view->height();
    while (std::abs(target - view->scrollY()) > 0.01) {
        const double dy = qBound(-reach, target - view->scrollY(), reach);
        dragSlowly(QPointF(kBesideItemsOfW * W(), middle - dy / 2), dy);
    }
}

double CatalogueHarness::belowTop(const QString &scrollId, const tl::DisplayObject *object) const {
    return centreOf(object).y() - scrollView(scrollId)->y();
}
