#include "tests/accessibility/ReaderApp.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleObject.h"
#include "platform/Alerts.h"
#include "platform/DisplayObject.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

ReaderApp::ReaderApp(QSize screen)
    : TestApp(screen) {}

ReaderApp::~ReaderApp() = default;

tl::StageView &ReaderApp::stageView() {
    return app().rt().stage().view();
}

QAccessibleInterface *ReaderApp::view() const {
    // Qt's query takes a non-const object, so constness is cast away to reach the view.
    auto *self = const_cast<ReaderApp *>(this);
    return QAccessible::queryAccessibleInterface(&self->app().rt().stage().view());
}

QList<QAccessibleInterface *> ReaderApp::children(QAccessibleInterface *parent) {
    QList<QAccessibleInterface *> list;
    for (int i = 0, n = parent->childCount(); i < n; ++i)
        list.append(parent->child(i));
    return list;
}

QRectF ReaderApp::rectOf(QAccessibleInterface *node) {
    // A node that is not one of the app's own accessible objects, or has lost its accessibility,
    // gets an empty rectangle.
    auto *object = dynamic_cast<tl::AccessibleObject *>(node);
    return object && object->accessibility()
               ? object->accessibility()->rectOf(object->displayObject())
               : QRectF();
}

namespace {
void walk(QAccessibleInterface *parent, QList<int> path, QList<ReaderApp::Node> &out) {
    const QList<QAccessibleInterface *> kids = ReaderApp::children(parent);
    for (int i = 0; i < kids.size(); ++i) {
        QAccessibleInterface *c = kids[i];
        auto *object = dynamic_cast<tl::AccessibleObject *>(c);
        // Such a child is left out with its whole subtree, yet it still uses up its index, so the
        // paths of its siblings stay right.
        if (!object)
            continue;
        ReaderApp::Node node;
        node.iface = c;
        node.path = path;
        node.path.append(i);
        node.name = c->text(QAccessible::Name);
        node.role = c->role();
        node.rect = object->accessibility()->rectOf(object->displayObject());
        node.hidden = c->state().invisible;
        node.offscreen = c->state().offscreen;
        out.append(node);
        // The parent is already in the list when its children are walked, which gives the
        // depth-first reading order.
        walk(c, node.path, out);
    }
}
} // namespace

QList<ReaderApp::Node> ReaderApp::nodes() const {
    QList<Node> out;
    walk(view(), {}, out);
    return out;
}

ReaderApp::Node ReaderApp::nodeAt(const QList<int> &path) const {
    // The path {1, 0} means the first child of the view's second child.
    for (const Node &n : nodes()) {
        if (n.path == path)
            return n;
    }
    return {};
}

QString ReaderApp::focusedName() {
    const tl::DisplayObject *focus = app().rt().stage().accessibility().focused();
    if (!focus)
        return {};
    QAccessibleInterface *iface =
        QAccessible::queryAccessibleInterface(const_cast<tl::DisplayObject *>(focus));
    return iface ? iface->text(QAccessible::Name) : QString();
}

ReaderApp::Node ReaderApp::named(const QString &name) const {
    // Hidden nodes count too: of two nodes with the same name, the earlier one is returned even if
    // only the later shows.
    for (const Node &n : nodes()) {
        if (n.name == name)
            return n;
    }
    return {};
}

QStringList ReaderApp::controlNames() const {
    QStringList names;
    for (const Node &n : nodes()) {
        if (n.control())
            names.append(n.name);
    }
    return names;
}

void ReaderApp::enter(const QString &scene, bool english) {
    // Set before home is loaded or reloaded, so that home comes up in this language.
    state().idio = english ? 2 : 1;
    tl::SceneManager &scenes = app().rt().scenes();
    if (scenes.current() == QLatin1String("scene1"))
        scenes.reload();
    else
        go(QStringLiteral("scene1"));
    wait(kSettleMs);
    if (scene != QLatin1String("scene1")) {
        // The menu open, as a finger leaves home by it.
        tap(find(QStringLiteral("home")));
        wait(kSettleMs);
    }
    // Set only after home has settled and before the target scene is entered, so that scene starts
    // with these values.
    state().go = 71;
    state().pic = 3;
    if (scene != QLatin1String("scene1") && scene != QLatin1String("scene1-menu"))
        go(scene);
    wait(kSettleMs);
    outcome(); // forget what getting here did
}

void ReaderApp::moveTo(const Node &node) {
    node.iface->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    wait(kSettleMs);
}

void ReaderApp::readerPress(const Node &node) {
    moveTo(node);
    // The move may have scrolled the screen, so the node is found afresh by its path.
    nodeAt(node.path).iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    wait(kSettleMs);
}

void ReaderApp::tapShown(const Node &node) {
    moveTo(node);
    const Node now = nodeAt(node.path);
    auto *object = dynamic_cast<tl::AccessibleObject *>(now.iface);
    QRectF shown = now.rect & app().rt().stage().scene().sceneRect();
    if (tl::ScrollView *scroll = object->accessibility()->scrollOf(object->displayObject()))
        shown &= scroll->sceneBoundingRect();
    tap(shown.center().x(), shown.center().y());
    wait(kSettleMs);
}

ReaderApp::Outcome ReaderApp::outcome() {
    Outcome o;
    o.scene = scene();
    o.idio = state().idio.value_or(0);
    o.o1 = state().o1.value_or(0);
    tl::Alerts &alerts = app().rt().alerts();
    if (alerts.showing()) {
        // The title is read before the press below closes the alert.
        o.alert = alerts.top().title;
        driver().alertPress(0);
        wait(0);
    }
    const QStringList all = urls();
    // The list of addresses keeps growing, so the mark cuts off those already reported: with 2
    // seen and 3 now, one is new.
    o.urls = all.mid(m_urlsSeen);
    m_urlsSeen = all.size();
    for (const Node &n : nodes()) {
        if (n.iface->state().checked)
            o.checked.append(n.name);
    }
    return o;
}
