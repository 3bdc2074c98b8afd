#include "platform/Accessibility.h"

#include "platform/AccessibilityAtSpi.h"
#include "platform/AccessibilityChanges.h"
#include "platform/AccessibleObject.h"
#include "platform/AccessibleView.h"
#include "platform/Clock.h"
#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/TouchRouter.h"

#include <QAccessible>
#include <QChildEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QSet>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace tl {

namespace {

using Role = DisplayObject::AccessibleRole;

// Each stage's scene knows its reader's view, by this property.
constexpr const char *kReaderProperty = "tl.accessibility";

// Every event Qt's accessibility has for the platform, ours and its own widgets' alike. The
// view's own focus (the window coming back after an alert) is the reader's focus: the
// control it is on, not the window. What the platform's bridge cannot send goes beside it.
void toPlatform(QAccessibleEvent *event) {
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    QAccessibleEvent *out = event;
    std::optional<QAccessibleEvent> onNode;
    if (event->type() == QAccessible::Focus) {
        auto *view = qobject_cast<StageView *>(event->object());
        const Accessibility *a = view ? Accessibility::of(view->scene()) : nullptr;
        if (a && a->focused() && !a->hidden(a->focused())) {
            onNode.emplace(a->focused(), QAccessible::Focus);
            out = &*onNode;
        }
    }
    if (!AccessibilityAtSpi::sendInstead(*out)) {
        QAccessible::updateAccessibility(out);
        AccessibilityAtSpi::sendBeside(*out);
    }
    QAccessible::installUpdateHandler(self);
}

QAccessibleInterface *factory(const QString &, QObject *object) {
    if (auto *display = qobject_cast<DisplayObject *>(object))
        return new AccessibleObject(display);
    if (auto *view = qobject_cast<StageView *>(object))
        return new AccessibleView(view);
    return nullptr;
}

// Whether anything of the object is drawn: covered objects are drawn no more (the screen
// marks them so), and a text made of words is drawn while its words are.
bool drawsSomething(const DisplayObject *object) {
    if (object->kind() != DisplayObject::Kind::Group)
        return !(object->flags() & QGraphicsItem::ItemHasNoContents);
    const QList<QGraphicsItem *> children = object->childItems();
    return std::any_of(children.cbegin(), children.cend(), [](const QGraphicsItem *child) {
        const auto *word = dynamic_cast<const DisplayObject *>(child->toGraphicsObject());
        return word && word->isVisible() && drawsSomething(word);
    });
}

bool leaf(Role role) {
    return role != Role::None && role != Role::Heading;
}

// What the descendants that are display objects cover, content units: a focus ring standing
// in a group is none of them.
QRectF coveredBy(const QGraphicsItem *item) {
    QRectF r;
    for (const QGraphicsItem *child : item->childItems()) {
        if (!dynamic_cast<const DisplayObject *>(child->toGraphicsObject()))
            continue;
        if (!child->boundingRect().isEmpty())
            r |= child->sceneBoundingRect();
        r |= coveredBy(child);
    }
    return r;
}

// Whether a node is, or lies in, what a control opens.
bool inside(const DisplayObject *node, const DisplayObject *content) {
    return node == content || content->isAncestorOf(node);
}

} // namespace

Accessibility::Accessibility(Stage &stage, const AnimationClock &clock, QObject *parent)
    : QObject(parent)
    , m_stage(stage)
    , m_clock(clock)
    , m_changes(std::make_unique<AccessibilityChanges>(*this)) {
    // Qt keeps one list of factories and one update handler for the process: ours stand in
    // it once, however many stages there are.
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
    QAccessible::installUpdateHandler(toPlatform);
    stage.scene().setProperty(kReaderProperty, QVariant::fromValue<QObject *>(this));
    QAccessible::installActivationObserver(this);
    // What each frame moved may have changed what the reader finds, as may what each touch,
    // wheel or key did; alerts come as the view's children; a finger or the mouse on the
    // view puts the focus ring away.
    connect(&clock, &AnimationClock::advanced, this, qOverload<>(&Accessibility::changed));
    view().installEventFilter(this);
    view().viewport()->installEventFilter(this);
}

Accessibility::~Accessibility() {
    QAccessible::removeActivationObserver(this);
    m_stage.scene().setProperty(kReaderProperty, QVariant());
}

Accessibility *Accessibility::of(const QGraphicsItem *item) {
    return item ? of(item->scene()) : nullptr;
}

Accessibility *Accessibility::of(const QGraphicsScene *scene) {
    return scene
               ? qobject_cast<Accessibility *>(scene->property(kReaderProperty).value<QObject *>())
               : nullptr;
}

StageView &Accessibility::view() const {
    return m_stage.view();
}

void Accessibility::collect(const QGraphicsItem *item, QList<DisplayObject *> &out) const {
    for (QGraphicsItem *child : item->childItems()) {
        auto *object = dynamic_cast<DisplayObject *>(child->toGraphicsObject());
        if (!object || !object->isVisible())
            continue;
        const Role role = object->accessibleRole();
        if (role != Role::None)
            out.append(object);
        if (!leaf(role))
            collect(child, out);
    }
}

bool Accessibility::isContainer(const DisplayObject *node) {
    const Role role = node->accessibleRole();
    return role == Role::Scroll || role == Role::Group;
}

QList<DisplayObject *> Accessibility::nodes(const DisplayObject *container) const {
    QList<DisplayObject *> found;
    if (!container)
        collect(m_stage.root(), found);
    else if (const auto *scroll = qobject_cast<const ScrollView *>(container))
        collect(scroll->content(), found);
    else if (container->accessibleRole() == Role::Group)
        collect(container, found);
    if (found.isEmpty())
        return found;

    // Headings first; then lines from the top, each left to right. An object joins the
    // line of an earlier one when their vertical centres lie within each other's extent:
    // a line's first object decides, so that a tall picture in between does not part it.
    struct Placed {
        DisplayObject *node;
        QRectF rect;
    };
    QList<Placed> headings;
    QList<Placed> placed;
    for (DisplayObject *node : found) {
        const Placed p{node, rectOf(node)};
        (node->accessibleRole() == Role::Heading ? headings : placed).append(p);
    }
    // Of two objects with one top, the shorter leads: a control in the corner of a picture
    // that fills the screen starts the top line, and the picture's line comes after it. Left
    // first, the slide parked off the screen on the left led, took the slide showing into
    // its line, and put both ahead of the top bar.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        if (a.rect.top() != b.rect.top())
            return a.rect.top() < b.rect.top();
        if (a.rect.height() != b.rect.height())
            return a.rect.height() < b.rect.height();
        return a.rect.left() < b.rect.left();
    });
    const auto within = [](double y, const QRectF &r) { return y >= r.top() && y <= r.bottom(); };
    QList<QList<Placed>> lines;
    for (const Placed &p : placed) {
        QList<Placed> *line = nullptr;
        for (QList<Placed> &open : lines) {
            const QRectF &first = open.first().rect;
            if (within(p.rect.center().y(), first) && within(first.center().y(), p.rect)) {
                line = &open;
                break;
            }
        }
        if (line)
            line->append(p);
        else
            lines.append({p});
    }
    QList<DisplayObject *> ordered;
    for (const Placed &h : headings)
        ordered.append(h.node);
    for (QList<Placed> &line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Placed &a, const Placed &b) {
            return a.rect.left() < b.rect.left();
        });
        for (const Placed &p : line)
            ordered.append(p.node);
    }
    return followControllers(ordered);
}

QList<DisplayObject *> Accessibility::followControllers(const QList<DisplayObject *> &ordered) {
    // What a control opens is read where its user is, right after it, not where it stands:
    // a drop-down read after the full-screen photograph under it has to be hunted for. Open
    // or closed alike, so that nothing moves about in the list while it drops down.
    QList<const DisplayObject *> controllers;
    for (const DisplayObject *node : ordered) {
        if (node->accessibleControls())
            controllers.append(node);
    }
    if (controllers.isEmpty())
        return ordered;
    QHash<const DisplayObject *, QList<DisplayObject *>> opened;
    QList<DisplayObject *> rest;
    for (DisplayObject *node : ordered) {
        const auto by =
            std::find_if(controllers.cbegin(), controllers.cend(), [node](const DisplayObject *c) {
                return c != node && inside(node, c->accessibleControls());
            });
        if (by == controllers.cend())
            rest.append(node);
        else
            opened[*by].append(node);
    }
    QList<DisplayObject *> result;
    QSet<const DisplayObject *> placed;
    // A control inside what another opens brings its own content along; each node once.
    const std::function<void(DisplayObject *)> place = [&](DisplayObject *node) {
        if (placed.contains(node))
            return;
        placed.insert(node);
        result.append(node);
        for (DisplayObject *held : opened.value(node))
            place(held);
    };
    for (DisplayObject *node : rest)
        place(node);
    // Controls that open each other would leave both out: they keep their own places.
    for (DisplayObject *node : ordered)
        place(node);
    return result;
}

QList<DisplayObject *> Accessibility::controlledBy(const DisplayObject *controller) const {
    const DisplayObject *content = controller ? controller->accessibleControls() : nullptr;
    if (!content)
        return {};
    QList<DisplayObject *> held = nodes(containerOf(content));
    held.removeIf(
        [&](const DisplayObject *node) { return node == controller || !inside(node, content); });
    return held;
}

DisplayObject *Accessibility::controllerOf(const DisplayObject *node) const {
    if (!node)
        return nullptr;
    for (DisplayObject *candidate : nodes(containerOf(node))) {
        const DisplayObject *content = candidate->accessibleControls();
        if (candidate != node && content && inside(node, content))
            return candidate;
    }
    return nullptr;
}

void Accessibility::focusBackFrom(DisplayObject *controller) {
    const DisplayObject *content = controller->accessibleControls();
    if (m_focus && content && m_focus != controller && inside(m_focus.data(), content))
        focus(controller);
}

DisplayObject *Accessibility::containerOf(const DisplayObject *node) const {
    for (QGraphicsItem *a = node->parentItem(); a; a = a->parentItem()) {
        auto *object = dynamic_cast<DisplayObject *>(a->toGraphicsObject());
        if (object && isContainer(object))
            return object;
    }
    return nullptr;
}

ScrollView *Accessibility::scrollOf(const DisplayObject *node) const {
    for (QGraphicsItem *a = node->parentItem(); a; a = a->parentItem()) {
        if (auto *scroll = qobject_cast<ScrollView *>(a->toGraphicsObject()))
            return scroll;
    }
    return nullptr;
}

QRectF Accessibility::rectOf(const DisplayObject *node) const {
    if (node->accessibleRole() == Role::Heading)
        return m_stage.shownArea();
    if (!node->boundingRect().isEmpty())
        return node->sceneBoundingRect();
    return coveredBy(node);
}

bool Accessibility::hidden(const DisplayObject *node) const {
    if (!node->isVisible() || node->effectiveOpacity() <= 0 || !node->scene())
        return true;
    if (node->accessibleRole() == Role::Heading)
        return false;
    if (!drawsSomething(node))
        return true;
    QRectF shown = rectOf(node);
    for (QGraphicsItem *a = node->parentItem(); a; a = a->parentItem()) {
        if (auto *scroll = qobject_cast<ScrollView *>(a->toGraphicsObject()))
            return hidden(scroll); // scrolled out of view is offscreen, not hidden
        if (a->flags() & QGraphicsItem::ItemClipsChildrenToShape)
            shown &= a->sceneBoundingRect();
    }
    shown &= m_stage.shownArea();
    // A slide beside the one showing abuts it; its float edge may overlap by a rounding.
    constexpr double kNoArea = 1e-6; // units
    return shown.width() <= kNoArea || shown.height() <= kNoArea;
}

bool Accessibility::offscreen(const DisplayObject *node) const {
    const ScrollView *scroll = scrollOf(node);
    return scroll && !rectOf(node).intersects(scroll->sceneBoundingRect());
}

bool Accessibility::isControl(const DisplayObject *node) {
    const Role role = node->accessibleRole();
    return role == Role::Button || role == Role::Radio;
}

double Accessibility::shiftIntoView(const DisplayObject *node, const ScrollView &scroll) const {
    const QRectF port = scroll.sceneBoundingRect();
    const QRectF r = rectOf(node);
    if (r.top() < port.top() || r.height() + 2 * kScrollMargin > port.height())
        return port.top() + kScrollMargin - r.top();
    if (r.bottom() > port.bottom())
        return port.bottom() - kScrollMargin - r.bottom();
    return 0;
}

bool Accessibility::press(DisplayObject *control) {
    if (!control || !isControl(control) || hidden(control) || covered())
        return false;
    // A finger can only press what shows: a control not wholly in view comes into view
    // at once, and is pressed in the middle of what shows of it.
    QRectF shown = rectOf(control);
    if (ScrollView *scroll = scrollOf(control)) {
        if (!scroll->sceneBoundingRect().contains(shown)) {
            scroll->jumpToY(scroll->scrollY() + shiftIntoView(control, *scroll));
            shown = rectOf(control);
        }
        shown &= scroll->sceneBoundingRect();
    }
    shown &= m_stage.shownArea();
    m_stage.router().activate(control, shown.center(), kReaderTouchId, m_clock.now());
    return true;
}

void Accessibility::focus(DisplayObject *node) {
    if (!node)
        return;
    if (ScrollView *scroll = scrollOf(node)) {
        const double shift = shiftIntoView(node, *scroll);
        if (shift != 0)
            scroll->scrollToY(scroll->scrollY() + shift, kScrollIntoViewMs);
    }
    // The reader reads the node it comes to from what it was told: that first.
    if (listening())
        m_changes->tell();
    m_focus = node;
    QAccessibleEvent event(node, QAccessible::Focus);
    send(event);
    placeRing();
}

bool Accessibility::step(DisplayObject *adjustable, int direction) {
    const DisplayObject::AccessibleSteps *steps =
        adjustable ? adjustable->accessibleSteps() : nullptr;
    if (!steps || hidden(adjustable) || covered() || !steps->step(direction))
        return false;
    // Its value and what is said of it, with everything else the step changed.
    changed();
    return true;
}

void Accessibility::appendChain(const DisplayObject *container, QList<DisplayObject *> &out) const {
    for (DisplayObject *node : nodes(container)) {
        if (hidden(node))
            continue;
        out.append(node);
        if (isContainer(node))
            appendChain(node, out);
    }
}

QList<DisplayObject *> Accessibility::focusChain() const {
    QList<DisplayObject *> chain;
    appendChain(nullptr, chain);
    return chain;
}

void Accessibility::moveFocus(int direction) {
    const QList<DisplayObject *> chain = focusChain();
    if (chain.isEmpty())
        return;
    const qsizetype at = chain.indexOf(m_focus.data());
    // From nowhere, Tab starts at the first and Shift+Tab at the last; past an end it wraps.
    const qsizetype n = chain.size();
    const qsizetype next = at < 0 ? (direction > 0 ? 0 : n - 1) : ((at + direction) % n + n) % n;
    focus(chain.at(next));
}

bool Accessibility::key(const QKeyEvent &key) {
    switch (key.key()) {
    case Qt::Key_Tab:
        setKeyboardFocus(true);
        moveFocus(key.modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    case Qt::Key_Backtab:
        setKeyboardFocus(true);
        moveFocus(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key repeats: one press.
        if (key.isAutoRepeat() || !m_focus)
            return false;
        setKeyboardFocus(true);
        return press(m_focus.data());
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
        if (!m_focus || !m_focus->accessibleSteps())
            return false;
        setKeyboardFocus(true);
        step(m_focus.data(), key.key() == Qt::Key_Right || key.key() == Qt::Key_Up ? 1 : -1);
        return true;
    default:
        return false;
    }
}

void Accessibility::scrollPage(ScrollView *scroll, int direction) {
    constexpr double kPageOfHeight = 0.8;
    scroll->scrollToY(scroll->scrollY() - direction * kPageOfHeight * scroll->height(),
                      kScrollIntoViewMs);
}

void Accessibility::announceScreen() {
    // The newest screen's heading, without ordering the whole display for it; the reader hears
    // what the build changed (the heading renamed, the lists new) before it is taken there.
    const QList<QGraphicsItem *> screens = m_stage.screensLayer()->childItems();
    for (auto it = screens.crbegin(); it != screens.crend(); ++it) {
        auto *root = dynamic_cast<DisplayObject *>((*it)->toGraphicsObject());
        if (root && root->isVisible() && root->accessibleRole() == Role::Heading) {
            focus(root);
            return;
        }
    }
    const QList<DisplayObject *> shown = nodes(nullptr);
    if (!shown.isEmpty())
        focus(shown.first());
}

void Accessibility::changed(const DisplayObject *object) {
    if (Accessibility *a = of(object))
        a->changed();
}

void Accessibility::changed() {
    if (m_refreshQueued || (!listening() && !(m_ring && m_keyboard)))
        return;
    // Once what is under way has run: a change comes in several steps (a screen's build, a
    // frame's motions), and the reader hears where they end.
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshQueued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

bool Accessibility::listening() const {
    return QAccessible::isActive() || bool(m_observer);
}

void Accessibility::learn() {
    m_changes->forget();
    m_wasCovered = covered();
    if (listening())
        m_changes->tell();
}

void Accessibility::refresh() {
    if (listening())
        m_changes->tell();
    // Back from under an alert, the reader is where it was: the alert had the focus.
    const bool coveredNow = covered();
    if (m_wasCovered && !coveredNow && m_focus && !hidden(m_focus)) {
        QAccessibleEvent event(m_focus.data(), QAccessible::Focus);
        send(event);
    }
    m_wasCovered = coveredNow;
    placeRing();
}

void Accessibility::accessibilityActiveChanged(bool) {
    learn();
}

const FocusRing *Accessibility::focusRing() const {
    return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr;
}

void Accessibility::setFocusRingStyle(const FocusRing::Style &style) {
    if (style == m_ringStyle)
        return;
    m_ringStyle = style;
    if (m_ring) {
        // A ring of the new style where the old one stood.
        m_ring->deleteLater();
        m_ring = nullptr;
        placeRing();
    }
}

void Accessibility::setKeyboardFocus(bool keyboard) {
    if (keyboard == m_keyboard)
        return;
    m_keyboard = keyboard;
    placeRing();
}

void Accessibility::placeRing() {
    DisplayObject *node = m_focus.data();
    const bool show = m_keyboard && node && node->scene() == &m_stage.scene() && !hidden(node);
    if (!show) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    // In the scroll view the node moves in, so that the ring is clipped to its view as the
    // node is; else above the whole display, whole even where the node's own container
    // clips (the section menu's panel is the height of its buttons).
    // Where it has no room outside the node (at the screen's edge, the list's), it runs
    // inside; a heading stands for its whole screen, and the ring runs just inside its edge.
    QGraphicsItem *parent = m_stage.root();
    QRectF bounds = m_stage.shownArea();
    if (ScrollView *scroll = scrollOf(node)) {
        parent = scroll;
        bounds &= scroll->sceneBoundingRect();
    }
    if (!m_ring)
        m_ring = new FocusRing(m_ringStyle, parent);
    m_ring->surround(parent, rectOf(node), bounds);
    m_ring->show();
}

void Accessibility::watchAlert(QObject *child) {
    auto *window = qobject_cast<QWidget *>(child);
    if (window && window->isWindow())
        window->installEventFilter(this);
}

bool Accessibility::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == &view())
            watchAlert(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // An alert coming up or going: what is under it is covered, then shows again.
        if (watched != &view())
            changed();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (watched == view().viewport()) {
            setKeyboardFocus(false);
            changed();
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Resize:
        // What a finger, the wheel or a key does takes effect in the view's own handling,
        // after this: the reader hears of it once that has run.
        changed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Accessibility::setObserver(Observer watcher) {
    m_observer = std::move(watcher);
    // From what shows now: the observer hears the changes that come after it.
    learn();
}

void Accessibility::send(QAccessibleEvent &event) {
    if (m_observer)
        m_observer(event);
    QAccessible::updateAccessibility(&event);
}

} // namespace tl
