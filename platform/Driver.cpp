#include "platform/Driver.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleObject.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/System.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

namespace tl {

Driver::Driver(Runtime &runtime, bool deviceTouch)
    : m_runtime(runtime)
    , m_deviceTouch(deviceTouch)
    , m_shots(std::make_unique<ShotWriter>()) {
    if (deviceTouch) {
        // A touch screen of QtGui's own, as a phone has; the touch events name it.
        static qint64 nextId = 1;
        m_device = std::make_unique<QPointingDevice>(
            QStringLiteral("tessaline driver"), nextId++, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger,
            QInputDevice::Capability::Position | QInputDevice::Capability::Area, kMaxFingers, 0);
    }
}

Driver::~Driver() = default;

bool Driver::press(QPointF pos, int id) {
    if (m_down.contains(id) || m_underAlert.contains(id))
        return false;
    if (!m_deviceTouch && id != 1)
        return false;
    // A native alert is modal: a finger put down while one shows reaches nothing of the app
    // until it lifts, as on the phone.
    if (m_runtime.alerts().showing()) {
        m_underAlert.insert(id);
        return true;
    }
    return m_deviceTouch ? touch(Kind::Press, pos, id) : mouse(Kind::Press, pos);
}

bool Driver::move(QPointF pos, int id) {
    if (m_underAlert.contains(id))
        return true;
    if (!m_down.contains(id))
        return false;
    return m_deviceTouch ? touch(Kind::Move, pos, id) : mouse(Kind::Move, pos);
}

bool Driver::moveTogether(const QMap<int, QPointF> &fingers) {
    if (!m_deviceTouch || fingers.isEmpty() || !m_underAlert.isEmpty())
        return false;
    for (auto it = fingers.cbegin(); it != fingers.cend(); ++it) {
        if (!m_down.contains(it.key()))
            return false;
    }
    StageView &view = m_runtime.stage().view();
    QWidget *port = view.viewport();
    QList<QEventPoint> points;
    for (auto it = m_down.cbegin(); it != m_down.cend(); ++it) {
        const bool moved = fingers.contains(it.key());
        const QPointF at = port->mapToGlobal(view.toViewport(moved ? fingers[it.key()] : it.value()));
        points.append(QEventPoint(it.key(), moved ? QEventPoint::Updated : QEventPoint::Stationary,
                                  at, at));
    }
    QTouchEvent event(QEvent::TouchUpdate, m_device.get(), Qt::NoModifier, points);
    QApplication::sendEvent(port, &event);
    for (auto it = fingers.cbegin(); it != fingers.cend(); ++it)
        m_down[it.key()] = it.value();
    m_runtime.clock().flush();
    return true;
}

bool Driver::release(QPointF pos, int id) {
    if (m_underAlert.remove(id))
        return true;
    if (!m_down.contains(id))
        return false;
    return m_deviceTouch ? touch(Kind::Release, pos, id) : mouse(Kind::Release, pos);
}

bool Driver::cancel(QPointF pos, int id) {
    if (m_underAlert.contains(id)) {
        m_underAlert.clear();
        if (m_down.isEmpty())
            return true;
        id = m_down.firstKey();
        pos = m_down.first();
    }
    if (!m_down.contains(id))
        return false;
    m_down[id] = pos;
    QWidget *port = m_runtime.stage().view().viewport();
    if (m_deviceTouch) {
        // The system cancels all fingers at once; QTest has no cancel of its own.
        QTouchEvent event(QEvent::TouchCancel, m_device.get());
        QApplication::sendEvent(port, &event);
    } else {
        m_runtime.stage().view().cancelAll();
    }
    m_down.clear();
    m_runtime.clock().flush();
    return true;
}

bool Driver::tap(QPointF pos, int id) {
    return press(pos, id) && release(pos, id);
}

bool Driver::drag(QPointF from, QPointF to, int steps, int id) {
    if (!press(from, id))
        return false;
    const int n = qMax(1, steps);
    for (int i = 1; i <= n; ++i) {
        wait(kDragStepMs);
        move(from + (to - from) * (double(i) / n), id);
    }
    return release(to, id);
}

bool Driver::mouse(Kind kind, QPointF pos) {
    StageView &view = m_runtime.stage().view();
    QWidget *port = view.viewport();
    const QPointF local = view.toViewport(pos);
    const QPointF global = port->mapToGlobal(local);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::LeftButton;
    if (kind == Kind::Press) {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
    } else if (kind == Kind::Release) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        buttons = Qt::NoButton;
    }
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
    if (kind == Kind::Release)
        m_down.remove(1);
    else
        m_down[1] = pos;
    m_runtime.clock().flush();
    return true;
}

void Driver::wheel(QPointF pos, double notches, double pixels) {
    StageView &view = m_runtime.stage().view();
    QWidget *port = view.viewport();
    const QPointF local = view.toViewport(pos);
    const QPoint angle(0, int(std::lround(notches * 120)));
    // A touchpad reports both: the pixels it moved and an angle made from them.
    const QPoint pixelDelta(0, int(std::lround(pixels)));
    QWheelEvent event(local, port->mapToGlobal(local), pixelDelta, pixels != 0 ? pixelDelta : angle,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &event);
    m_runtime.clock().flush();
}

bool Driver::touch(Kind kind, QPointF pos, int id) {
    StageView &view = m_runtime.stage().view();
    QWidget *port = view.viewport();
    const auto toGlobal = [&](QPointF content) {
        return port->mapToGlobal(view.toViewport(content));
    };

    QList<QEventPoint> points;
    for (auto it = m_down.cbegin(); it != m_down.cend(); ++it) {
        if (it.key() != id)
            points.append(QEventPoint(it.key(), QEventPoint::Stationary, toGlobal(it.value()),
                                      toGlobal(it.value())));
    }
    const QEventPoint::State state = kind == Kind::Press  ? QEventPoint::Pressed
                                     : kind == Kind::Move ? QEventPoint::Updated
                                                          : QEventPoint::Released;
    points.append(QEventPoint(id, state, toGlobal(pos), toGlobal(pos)));

    QEvent::Type type = QEvent::TouchUpdate;
    if (kind == Kind::Press && m_down.isEmpty())
        type = QEvent::TouchBegin;
    else if (kind == Kind::Release && m_down.size() == 1)
        type = QEvent::TouchEnd;
    QTouchEvent event(type, m_device.get(), Qt::NoModifier, points);
    QApplication::sendEvent(port, &event);

    if (kind == Kind::Release)
        m_down.remove(id);
    else
        m_down[id] = pos;
    m_runtime.clock().flush();
    return true;
}

void Driver::wait(qint64 ms) {
    m_runtime.clock().advanceBy(ms);
}

QImage Driver::screen() {
    m_runtime.clock().flush();
    StageView &view = m_runtime.stage().view();
    QPixmap picture = view.grab();
    // An alert is a window of its own, over the app's and centred on it: the shot shows what
    // the screen shows.
    if (QMessageBox *box = m_runtime.alerts().topBox()) {
        const QPixmap alert = box->grab();
        QPainter painter(&picture);
        const QSizeF size = alert.deviceIndependentSize();
        const QPointF at((picture.deviceIndependentSize().width() - size.width()) / 2,
                         (picture.deviceIndependentSize().height() - size.height()) / 2);
        painter.drawPixmap(at, alert);
    }
    return picture.toImage();
}

Result<void> Driver::shot(const QString &path) {
    return ShotWriter::writeNow(screen(), path);
}

void Driver::shotLater(const QString &path) {
    m_shots->write(screen(), path);
}

void Driver::shotLater(std::shared_ptr<const OpenFolder> folder, const QString &name) {
    m_shots->write(screen(), std::move(folder), name);
}

QList<ShotFailure> Driver::finishShots() {
    return m_shots->finish();
}

namespace {
// The opacity the user sees: the object's own and its parents', and the fade layers (opacity
// effects) of the screen it stands in.
double shownAlpha(const QGraphicsItem *item) {
    double alpha = item->effectiveOpacity();
    for (const QGraphicsItem *i = item; i; i = i->parentItem()) {
        const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(i->graphicsEffect());
        if (fade && fade->isEnabled())
            alpha *= fade->opacity();
    }
    return alpha;
}

// Drawn objects that a full-screen picture covers draw nothing (the frame beneath the
// gallery's photograph, home's background beneath its slides); groups never draw.
bool hiddenBeneath(const DisplayObject *object) {
    if (object->kind() == DisplayObject::Kind::Group ||
        object->kind() == DisplayObject::Kind::Container)
        return false;
    return object->flags().testFlag(QGraphicsItem::ItemHasNoContents);
}

// `skip` is listed through but not as a row of its own (the layer that holds the screens).
void listTree(const QGraphicsItem *item, const QGraphicsItem *skip, QList<QJsonObject> &rows) {
    for (const QGraphicsItem *child : item->childItems()) {
        const auto *object = dynamic_cast<const DisplayObject *>(child->toGraphicsObject());
        if (!object || !object->isVisible())
            continue;
        if (child == skip) {
            listTree(child, skip, rows);
            continue;
        }
        const QRectF r = object->sceneBoundingRect();
        QJsonObject row{{QStringLiteral("kind"), DisplayObject::kindName(object->kind())},
                        {QStringLiteral("name"), object->name()},
                        {QStringLiteral("x"), r.x()},
                        {QStringLiteral("y"), r.y()},
                        {QStringLiteral("w"), r.width()},
                        {QStringLiteral("h"), r.height()},
                        {QStringLiteral("alpha"), shownAlpha(object)},
                        {QStringLiteral("visible"), !hiddenBeneath(object)}};
        if (!object->file().isEmpty())
            row.insert(QStringLiteral("file"), object->file());
        // What may reach under the phone's glass: a background, the top bar.
        if (Stage::fillsScreen(object))
            row.insert(QStringLiteral("fillsScreen"), true);
        if (object->kind() == DisplayObject::Kind::Text) {
            row.insert(QStringLiteral("text"), object->textContent());
            row.insert(QStringLiteral("font"), object->fontName());
            row.insert(QStringLiteral("size"), object->fontSize());
        }
        rows.append(row);
        listTree(child, skip, rows);
    }
}
} // namespace

QList<QJsonObject> Driver::tree() const {
    // Depth first in each parent's stacking order: the order things are drawn in.
    QList<QJsonObject> rows;
    const Stage &stage = m_runtime.stage();
    listTree(stage.root(), stage.screensLayer(), rows);
    return rows;
}

namespace {

// Content units to a hundredth: what QA compares, without the float noise.
double hundredths(double units) {
    return std::round(units * 100) / 100;
}

QString roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Heading:
        return QStringLiteral("heading");
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::RadioButton:
        return QStringLiteral("radio");
    case QAccessible::StaticText:
        return QStringLiteral("text");
    case QAccessible::Graphic:
        return QStringLiteral("image");
    case QAccessible::Pane:
        return QStringLiteral("scroll");
    case QAccessible::Grouping:
        return QStringLiteral("group");
    case QAccessible::Slider:
        return QStringLiteral("adjustable");
    case QAccessible::Window:
    case QAccessible::Client:
        return QStringLiteral("view");
    default:
        return QStringLiteral("other");
    }
}

QJsonArray stateNames(const QAccessible::State &s) {
    QJsonArray names;
    const auto add = [&](bool on, const char *name) {
        if (on)
            names.append(QLatin1String(name));
    };
    add(s.invisible, "invisible");
    add(s.offscreen && !s.invisible, "offscreen");
    add(s.disabled, "disabled");
    add(s.focused, "focused");
    add(s.checkable, "checkable");
    add(s.checked, "checked");
    add(s.expandable, "expandable");
    add(s.expanded, "expanded");
    return names;
}

void listAccessible(QAccessibleInterface *node, int depth, QList<QJsonObject> &rows) {
    for (int i = 0, n = node->childCount(); i < n; ++i) {
        QAccessibleInterface *child = node->child(i);
        auto *object = dynamic_cast<AccessibleObject *>(child);
        if (!object || !object->accessibility())
            continue;
        const Accessibility &a = *object->accessibility();
        const QRectF r = a.rectOf(object->displayObject());
        QJsonObject row{{QStringLiteral("depth"), depth},
                        {QStringLiteral("role"), roleName(child->role())},
                        {QStringLiteral("name"), child->text(QAccessible::Name)},
                        {QStringLiteral("state"), stateNames(child->state())},
                        {QStringLiteral("rect"), QJsonObject{{QStringLiteral("x"), hundredths(r.x())},
                                                             {QStringLiteral("y"), hundredths(r.y())},
                                                             {QStringLiteral("w"), hundredths(r.width())},
                                                             {QStringLiteral("h"), hundredths(r.height())}}},
                        {QStringLiteral("actions"),
                         QJsonArray::fromStringList(object->actionNames())}};
        const QString description = child->text(QAccessible::Description);
        if (!description.isEmpty() && description != row.value(QStringLiteral("name")).toString())
            row.insert(QStringLiteral("description"), description);
        if (QAccessibleValueInterface *value = child->valueInterface()) {
            row.insert(QStringLiteral("value"), hundredths(value->currentValue().toDouble()));
            row.insert(QStringLiteral("max"), hundredths(value->maximumValue().toDouble()));
            const QString spoken = child->text(QAccessible::Value);
            if (!spoken.isEmpty())
                row.insert(QStringLiteral("valueText"), spoken);
        }
        rows.append(row);
        listAccessible(child, depth + 1, rows);
    }
}

// The first node of that name in reading order, depth first; with an `action`, only one a
// reader can do that to now.
QAccessibleInterface *findAccessible(QAccessibleInterface *node, const QString &name,
                                     const QString &action = {}) {
    for (int i = 0, n = node->childCount(); i < n; ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        if (child->text(QAccessible::Name) == name &&
            (action.isEmpty() ||
             (child->actionInterface() && child->actionInterface()->actionNames().contains(action))))
            return child;
        if (QAccessibleInterface *inside = findAccessible(child, name, action))
            return inside;
    }
    return nullptr;
}

} // namespace

QList<QJsonObject> Driver::accessibleTree() const {
    QList<QJsonObject> rows;
    if (QAccessibleInterface *view =
            QAccessible::queryAccessibleInterface(&m_runtime.stage().view()))
        listAccessible(view, 0, rows);
    return rows;
}

Result<void> Driver::accessiblePress(const QString &name) {
    return accessibleAction(name, QAccessibleActionInterface::pressAction(),
                            QStringLiteral("a control"));
}

Result<void> Driver::accessibleStep(const QString &name, int direction) {
    return accessibleAction(name,
                            direction > 0 ? QAccessibleActionInterface::increaseAction()
                                          : QAccessibleActionInterface::decreaseAction(),
                            QStringLiteral("adjustable"));
}

Result<void> Driver::accessibleAction(const QString &name, const QString &action,
                                      const QString &what) {
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&m_runtime.stage().view());
    if (!view)
        return Failure(QStringLiteral("no accessible view"));
    if (m_runtime.alerts().showing())
        return Failure(QStringLiteral("an alert is showing: only its buttons can be pressed"));
    QAccessibleInterface *node = findAccessible(view, name, action);
    if (!node) {
        return Failure(findAccessible(view, name)
                           ? QStringLiteral("\"%1\" is not %2 showing now").arg(name, what)
                           : QStringLiteral("nothing is named \"%1\"").arg(name));
    }
    QAccessibleActionInterface *actions = node->actionInterface();
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    actions->doAction(action);
    m_runtime.clock().flush();
    return {};
}

QJsonObject Driver::alert() const {
    const Alerts &alerts = m_runtime.alerts();
    if (!alerts.showing())
        return {};
    const Alerts::Shown shown = alerts.top();
    return {{QStringLiteral("title"), shown.title},
            {QStringLiteral("message"), shown.message},
            {QStringLiteral("buttons"), QJsonArray::fromStringList(shown.buttons)}};
}

bool Driver::alertPress(int index) {
    const bool pressed = m_runtime.alerts().press(index);
    m_runtime.clock().flush();
    return pressed;
}

QStringList Driver::urls() const {
    return m_runtime.system().openedUrls();
}

} // namespace tl
