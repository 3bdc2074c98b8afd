#pragma once

#include "platform/DisplayObject.h"

#include <QColor>

namespace tl {

class TouchRouter;

// A round radio switch centred on its position. Pressing it turns it on and every other
// radio switch with the same parent off, then calls its press handler. It keeps the rest of
// the touch, so that nothing under it acts on that touch; a cancel leaves it as it is.
class RadioSwitch : public DisplayObject {
    Q_OBJECT
public:
    static constexpr double kSize = 30; // content units, diameter

    RadioSwitch(TouchRouter &router, const QString &id, QGraphicsItem *parent = nullptr);

    QString id() const { return m_id; }
    bool isOn() const { return m_on; }
    void setOn(bool on);
    // The dot that shows it on; the ring's dark grey unless set.
    void setDotColor(const QColor &color);
    void onPress(std::function<void(RadioSwitch &)> handler) { m_onPress = std::move(handler); }
    double size() const { return kSize; }

    QString textContent() const override {
        return m_on ? QStringLiteral("on") : QStringLiteral("off");
    }
    bool handlesTouch() const override { return true; }
    bool touch(const TouchEvent &event) override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    TouchRouter &m_router;
    QString m_id;
    bool m_on = false;
    QColor m_dotColor{50, 50, 50};
    std::function<void(RadioSwitch &)> m_onPress;
};

} // namespace tl
