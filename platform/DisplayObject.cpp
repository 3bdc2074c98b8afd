#include "platform/DisplayObject.h"

#include "platform/Accessibility.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QTransform>

namespace tl {

struct DisplayObject::Accessible {
    AccessibleRole role = AccessibleRole::Auto;
    QString name;
    QString description;
    std::optional<bool> checked;
    std::optional<bool> expanded;
    std::optional<AccessibleSteps> steps;
    QPointer<DisplayObject> controls;
};

DisplayObject::DisplayObject(Kind kind, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_kind(kind) {
    ++s_live;
}

DisplayObject::~DisplayObject() {
    --s_live;
}

QString DisplayObject::kindName(Kind kind) {
    switch (kind) {
    case Kind::Image:
        return QStringLiteral("image");
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::Button:
        return QStringLiteral("button");
    case Kind::Group:
        return QStringLiteral("group");
    case Kind::Circle:
        return QStringLiteral("circle");
    case Kind::Scroll:
        return QStringLiteral("scroll");
    case Kind::Switch:
        return QStringLiteral("switch");
    case Kind::Container:
        return QStringLiteral("container");
    }
    return {};
}

void DisplayObject::setXScale(qreal s) {
    m_xScale = s;
    applyScale();
}

void DisplayObject::setYScale(qreal s) {
    m_yScale = s;
    applyScale();
}

void DisplayObject::applyScale() {
    setTransform(QTransform::fromScale(m_xScale, m_yScale));
}

bool DisplayObject::touch(const TouchEvent &event) {
    return m_touchHandler ? m_touchHandler(event) : false;
}

bool DisplayObject::tap(const TapEvent &event) {
    return m_tapHandler ? m_tapHandler(event) : false;
}

void DisplayObject::moveTo(QGraphicsItem *newParent) {
    setParentItem(newParent);
}

DisplayObject::Accessible &DisplayObject::accessible() {
    if (!m_accessible)
        m_accessible = std::make_unique<Accessible>();
    return *m_accessible;
}

void DisplayObject::setAccessibleRole(AccessibleRole role) {
    accessible().role = role;
    Accessibility::changed(this);
}

DisplayObject::AccessibleRole DisplayObject::accessibleRole() const {
    const AccessibleRole set = m_accessible ? m_accessible->role : AccessibleRole::Auto;
    if (set != AccessibleRole::Auto)
        return set;
    if (m_accessible && m_accessible->steps)
        return AccessibleRole::Adjustable;
    switch (m_kind) {
    case Kind::Button:
        return AccessibleRole::Button;
    case Kind::Switch:
        return AccessibleRole::Radio;
    case Kind::Text:
        return AccessibleRole::Text;
    case Kind::Scroll:
        return AccessibleRole::Scroll;
    case Kind::Image:
        return accessibleName().isEmpty() ? AccessibleRole::None : AccessibleRole::Image;
    case Kind::Group:
    case Kind::Circle:
    case Kind::Container:
        break;
    }
    return AccessibleRole::None;
}

void DisplayObject::setAccessibleSteps(AccessibleSteps steps) {
    accessible().steps = std::move(steps);
    Accessibility::changed(this);
}

const DisplayObject::AccessibleSteps *DisplayObject::accessibleSteps() const {
    return m_accessible && m_accessible->steps ? &*m_accessible->steps : nullptr;
}

void DisplayObject::setAccessibleName(const QString &name) {
    accessible().name = name;
    Accessibility::changed(this);
}

QString DisplayObject::accessibleName() const {
    if (m_accessible && !m_accessible->name.isEmpty())
        return m_accessible->name;
    if (m_kind == Kind::Text)
        return textContent().simplified();
    return {};
}

void DisplayObject::setAccessibleDescription(const QString &description) {
    accessible().description = description;
    Accessibility::changed(this);
}

QString DisplayObject::accessibleDescription() const {
    return m_accessible ? m_accessible->description : QString();
}

void DisplayObject::setAccessibleChecked(std::optional<bool> checked) {
    accessible().checked = checked;
    Accessibility::changed(this);
}

std::optional<bool> DisplayObject::accessibleChecked() const {
    return m_accessible ? m_accessible->checked : std::nullopt;
}

void DisplayObject::setAccessibleExpanded(std::optional<bool> expanded) {
    accessible().expanded = expanded;
    Accessibility::changed(this);
}

std::optional<bool> DisplayObject::accessibleExpanded() const {
    return m_accessible ? m_accessible->expanded : std::nullopt;
}

void DisplayObject::setAccessibleControls(DisplayObject *content) {
    accessible().controls = content;
    Accessibility::changed(this);
}

DisplayObject *DisplayObject::accessibleControls() const {
    return m_accessible ? m_accessible->controls.data() : nullptr;
}

void DisplayObject::discard() {
    // The handlers stay: discard() may be called from inside one of them.
    if (scene())
        scene()->removeItem(this);
    deleteLater();
}

} // namespace tl
