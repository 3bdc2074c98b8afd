/*
 * Puts AT-SPI event signals on the D-Bus connection that Qt's accessibility bridge holds, with the
 * bridge's own object paths. An event comes in through one of two doors: sendInstead takes over
 * child events and answers true, while sendBeside adds signals for shows, hides and expansion and
 * leaves the event itself alone. Both first ask connected, then build their message through the
 * same helper. Built without TESSALINE_ATSPI, the same three functions send nothing.
 */
#include "platform/AccessibilityAtSpi.h"

#include "platform/AccessibleChildEvent.h"

#include <QAccessible>
#include <QAccessibleEvent>

#if TESSALINE_ATSPI
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// An object on the bus, as AT-SPI names one: the connection's name and the object's path.
struct Reference {
    QString service;
    QDBusObjectPath path;
};

} // namespace

// The macro has to stand at global scope, so the unnamed namespace closes before it and opens
// again after.
Q_DECLARE_METATYPE(Reference)

namespace {

// Written as a D-Bus structure of a string and an object path; the reading operator below must
// keep the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const Reference &reference) {
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Reference &reference) {
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

// The bridge's own connection to the accessibility bus, by the name Qt gives it.
QDBusConnection bridge() {
    // Looks up an existing connection by name and opens none: when no connection has that name,
    // the result reports itself as not connected.
    return QDBusConnection(QStringLiteral("a11y"));
}

// Where AT-SPI finds an object of this app: the paths Qt's bridge serves.
QString pathOf(QAccessible::Id id) {
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(id);
}

// A null or invalid interface gets the null path, so a signal never carries an empty object path.
QString pathOf(QAccessibleInterface *iface) {
    return iface && iface->isValid() ? pathOf(QAccessible::uniqueId(iface))
                                     : QStringLiteral("/org/a11y/atspi/null");
}

// An event signal as the bridge sends it: a detail, two numbers, a value, and the app's root.
void signal(const QDBusConnection &bus, const QString &path, const QString &member,
            const QString &detail, int detail1, const QVariant &data) {
    // Runs once, at the first signal: the type must be registered before a Reference can be
    // marshalled.
    static const bool registered = [] {
        qDBusRegisterMetaType<Reference>();
        return true;
    }();
    Q_UNUSED(registered);
    QDBusMessage message =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    const Reference root{bus.baseService(),
                         QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    // On the wire this is a string, two integers, a variant and a structure. The QDBusVariant
    // wrapper is what makes the data travel as a variant.
    message.setArguments(
        {detail, detail1, 0, QVariant::fromValue(QDBusVariant(data)), QVariant::fromValue(root)});
    bus.send(message);
}

void state(const QDBusConnection &bus, QAccessibleInterface *iface, const QString &name, bool on) {
    const QString path = pathOf(iface);
    signal(bus, path, QStringLiteral("StateChanged"), name, on ? 1 : 0,
           QVariant::fromValue(Reference{bus.baseService(), QDBusObjectPath(path)}));
}

} // namespace

namespace tl {

bool AccessibilityAtSpi::connected() {
    return QAccessible::isActive() && bridge().isConnected();
}

bool AccessibilityAtSpi::sendInstead(const QAccessibleEvent &event) {
    const auto *child = dynamic_cast<const AccessibleChildEvent *>(&event);
    if (!child || !connected())
        return false;
    const QDBusConnection bus = bridge();
    // Made from the id alone, so a child that has already gone can still be named. A child with id
    // 57 that left index 2 goes out as "remove", 2, 0 and a path ending in /57.
    const QString childPath = pathOf(child->childId());
    signal(bus, pathOf(event.accessibleInterface()), QStringLiteral("ChildrenChanged"),
           child->added() ? QStringLiteral("add") : QStringLiteral("remove"), child->index(),
           QVariant::fromValue(Reference{bus.baseService(), QDBusObjectPath(childPath)}));
    return true;
}

void AccessibilityAtSpi::sendBeside(const QAccessibleEvent &event) {
    if (!connected())
        return;
    QAccessibleInterface *iface = event.accessibleInterface();
    if (!iface || !iface->isValid())
        return;
    const QDBusConnection bus = bridge();
    switch (event.type()) {
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
        state(bus, iface, QStringLiteral("visible"), event.type() == QAccessible::ObjectShow);
        break;
    case QAccessible::StateChanged: {
        const QAccessible::State changed =
            static_cast<const QAccessibleStateChangeEvent &>(event).changedStates();
        // The event says only which flags changed, so the values are read from the interface now.
        // Either flag sends both signals: a control now collapsed gives expanded 0, then collapsed
        // 1.
        if (changed.expanded || changed.collapsed) {
            const QAccessible::State now = iface->state();
            state(bus, iface, QStringLiteral("expanded"), now.expanded);
            state(bus, iface, QStringLiteral("collapsed"), now.collapsed);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace tl

#else

namespace tl {

bool AccessibilityAtSpi::connected() {
    return false;
}

// False leaves each event to the caller's usual way.
bool AccessibilityAtSpi::sendInstead(const QAccessibleEvent &) {
    return false;
}

void AccessibilityAtSpi::sendBeside(const QAccessibleEvent &) {}

} // namespace tl

#endif
