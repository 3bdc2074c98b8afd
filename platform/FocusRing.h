#pragma once

#include <QColor>
#include <QGraphicsObject>

namespace tl {

// The ring drawn around what has the keyboard's focus: a band of one colour between two thin
// edges of another, with rounded corners, a little outside the object, so that it shows on
// light and dark alike. It stands in the scroll view the object moves in (or on the top of the
// display), clipped to its view as the object is; it takes no touches and is no display
// object, so the display's listings leave it out.
class FocusRing : public QGraphicsObject {
    Q_OBJECT
public:
    // Measures in content units.
    struct Style {
        QColor band = QColor(255, 255, 255);
        QColor edge = QColor(0, 0, 0);
        double bandWidth = 2;
        double edgeWidth = 1;
        double gap = 2; // between the object and the ring's inner edge
        double radius = 4;
        bool operator==(const Style &) const = default;
    };

    explicit FocusRing(const Style &style, QGraphicsItem *parent = nullptr);

    const Style &style() const { return m_style; }
    // Around `target`, staying inside `bounds` (both content units): a side with no room
    // outside the object runs over its edge instead. From `parent`, which it now stands in.
    void surround(QGraphicsItem *parent, const QRectF &target, const QRectF &bounds);
    // What it surrounds, and where the middle of its band runs; content units.
    QRectF target() const { return m_target; }
    QRectF band() const { return m_band; }
    // How far the ring reaches outside what it surrounds where it has room, content units.
    double reach() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    Style m_style;
    QRectF m_target;
    QRectF m_band;  // content units
    QRectF m_local; // the band in the parent's units
};

} // namespace tl
