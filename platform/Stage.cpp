#include "platform/Stage.h"

#include "platform/Accessibility.h"
#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/ShotWriter.h"
#include "platform/StageView.h"
#include "platform/TouchRouter.h"

#include <QPixmap>

namespace tl {

Stage::Stage(QSizeF content, QSize windowSize, const AnimationClock &clock, QObject *parent)
    : QObject(parent)
    , m_content(content)
    , m_root(new Group)
    , m_screens(new Group(m_root))
    , m_parking(new Group) {
    m_scene.setSceneRect(QRectF(QPointF(0, 0), content));
    // The scene's index costs more than it saves for a display list that changes every frame.
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    m_root->setName(QStringLiteral("stage"));
    m_screens->setName(QStringLiteral("screens"));
    m_parking->setVisible(false);
    m_scene.addItem(m_root);
    m_scene.addItem(m_parking);
    m_router = std::make_unique<TouchRouter>(m_scene);
    m_view = std::make_unique<StageView>(&m_scene, content, *m_router, clock);
    m_view->resize(windowSize);
    m_accessibility = std::make_unique<Accessibility>(*this, clock);
    m_view->onKey([this](const QKeyEvent &key) { return m_accessibility->key(key); });
    connect(m_view.get(), &StageView::layoutChanged, this, &Stage::layoutChanged);
}

Stage::~Stage() {
    m_accessibility.reset();
    m_view.reset();
    m_scene.clear();
}

void Stage::setContentSize(QSizeF content) {
    m_content = content;
    m_scene.setSceneRect(QRectF(QPointF(0, 0), content));
    m_view->setContentSize(content);
}

QList<DisplayObject *> Stage::topLevelObjects() const {
    QList<DisplayObject *> objects;
    for (QGraphicsItem *child : m_root->childItems()) {
        if (auto *object = dynamic_cast<DisplayObject *>(child->toGraphicsObject()))
            objects.append(object);
    }
    return objects;
}

namespace {
// `shown`: the part of the content area that the item's ancestors let show, scene units.
void prepareIn(QGraphicsItem *item, const QRectF &shown) {
    for (QGraphicsItem *child : item->childItems()) {
        auto *object = dynamic_cast<DisplayObject *>(child->toGraphicsObject());
        if (!object || !object->isVisible() || object->effectiveOpacity() <= 0)
            continue;
        const bool clips = object->flags() & QGraphicsItem::ItemClipsChildrenToShape;
        const bool drawsImage = object->kind() == DisplayObject::Kind::Image ||
                                object->kind() == DisplayObject::Kind::Button;
        if (!clips && !drawsImage) {
            prepareIn(child, shown);
            continue;
        }
        const QRectF box = object->sceneBoundingRect();
        if (drawsImage && !(object->flags() & QGraphicsItem::ItemHasNoContents) &&
            box.intersects(shown))
            object->prepareToDraw(shown);
        const QRectF inside = clips ? box & shown : shown;
        if (!inside.isEmpty())
            prepareIn(child, inside);
    }
}
} // namespace

void Stage::prepareShown() {
    prepareIn(m_root, m_view->shownArea());
}

void Stage::park(DisplayObject *object) {
    object->setParentItem(m_parking);
}

void Stage::setShownArea(const QRectF &area) {
    m_view->setShownArea(area);
}

QRectF Stage::shownArea() const {
    return m_view->shownArea();
}

QRectF Stage::screenArea() const {
    const QRect port = m_view->viewport()->rect();
    return QRectF(m_view->toContent(port.topLeft()),
                  m_view->toContent(QPointF(port.width(), port.height())));
}

void Stage::setPhone(QSizeF screen, const SafeArea *glass) {
    m_view->setPhone(screen, glass);
}

QRectF Stage::safeArea() const {
    return m_view->safeArea();
}

QPainterPath Stage::glassHidden() const {
    return m_view->glassHidden();
}

QRectF Stage::toScreenEdges(const QRectF &area) const {
    const QRectF screen = screenArea();
    const QMarginsF margins = m_view->edgeMargins();
    QRectF out = area;
    if (margins.left() > 0)
        out.setLeft(qMin(out.left(), screen.left()));
    if (margins.top() > 0)
        out.setTop(qMin(out.top(), screen.top()));
    if (margins.right() > 0)
        out.setRight(qMax(out.right(), screen.right()));
    if (margins.bottom() > 0)
        out.setBottom(qMax(out.bottom(), screen.bottom()));
    return out;
}

namespace {
constexpr const char *kFillsScreen = "tessalineFillsScreen";
} // namespace

void Stage::setFillsScreen(DisplayObject *object) {
    object->setProperty(kFillsScreen, true);
}

bool Stage::fillsScreen(const DisplayObject *object) {
    return object->property(kFillsScreen).toBool();
}

double Stage::displayScale() const {
    return m_view->displayScale();
}

Result<void> Stage::screenshot(const QString &path) {
    return ShotWriter::writeNow(m_view->grab().toImage(), path);
}

} // namespace tl
