#pragma once

#include "platform/DisplayObject.h"
#include "platform/art/Art.h"

#include <QHash>
#include <QPixmap>
#include <memory>

class QVariantAnimation;

namespace tl {

class NearestDraw;

// An image file stretched to a width and height, centred on its position. A file that could
// not be loaded draws a visible placeholder of the same size. Its art is decoded for the device
// pixels it is shown at, the first time it is drawn (or asked whether it loaded), so that what
// is never shown costs no decoding, and copied pixel for pixel wherever it stands upright at
// its own size.
class Image : public DisplayObject {
    Q_OBJECT
public:
    Image(Art &art, const QString &file, double width, double height,
          QGraphicsItem *parent = nullptr);
    ~Image() override;

    void setFile(const QString &file);
    QString file() const override { return m_file; }
    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }
    void setSize(double width, double height);
    bool loaded() const;
    // Whether it has its art (taken for a first drawing, or come since).
    bool decoded() const { return m_taken; }
    // Whether it loaded and has no transparent pixel: nothing behind it shows through.
    bool opaque() const;
    // Known only once decoded (decoded() and loaded()); until then, as the file's kind says.
    bool opaqueAsFarAsKnown() const;
    // The file whose pixels are drawn at rest (empty before it has any).
    QString art() const { return m_rest.file; }

    // Moved by fingers: while they move it is drawn fast and coarse, by nearest samples (one
    // for each 2 x 2 device pixels from 2 per unit) from art no finer than the samples,
    // decoded ahead on a worker; still for a moment, or lifted, sharp again, from art for the
    // size and turn it then has, which comes a frame later. Off by default.
    void setMovable(bool movable) { m_movable = movable; }
    // A move of the fingers; coarse until they have rested kStillMs, or lift.
    void fingersMoved();
    void fingersLifted();
    bool drawnCoarse() const { return m_moving; }
    static constexpr int kStillMs = 100;

    // A large picture of which the screen shows little: art is decoded for the part that shows
    // alone, as it stands when still. Off by default.
    void setShownPartOnly(bool only) { m_shownPartOnly = only; }

    // Starts decoding the art of its first drawing, for a later frame (after what the display is
    // about to show): a picture that comes in by a motion.
    void decodeAheadForLater();

    void prepareToDraw(const QRectF &shown) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    // Draws a pixmap, or the placeholder where it is null, into a rectangle.
    static void drawPixmap(QPainter *painter, const QRectF &rect, const QPixmap &pixmap,
                           const QString &file, bool smooth = true);
    // Whether a pixmap drawn over a rectangle covers as many device pixels as it has, upright:
    // then it is copied pixel for pixel.
    static bool copiesPixelForPixel(const QPainter *painter, const QRectF &rect,
                                    const QPixmap &pixmap);
    // Whether a rectangle, in the painter's coordinates, lies wholly off its device: then
    // nothing of it would show.
    static bool offDevice(const QPainter *painter, const QRectF &rect);

signals:
    // The file turned out not to load, when it was first decoded.
    void failedToLoad();

private:
    // What it asks for as it stands now, at rest and in motion.
    ArtRequest restRequest() const;
    ArtRequest motionRequest() const;
    int motionStep() const;
    // The art for a first drawing, taken if it has none.
    void takeFirstArt() const;
    void wantRest();
    void wantMotion();
    // Where a piece's pixels lie in the image's box.
    QRectF rectOf(const ArtPiece &piece) const;
    // The part of the box that shows.
    QRectF visiblePart() const;

    Art &m_art;
    QString m_file;
    QSizeF m_size;
    bool m_movable = false;
    bool m_shownPartOnly = false;
    QRectF m_shownArea; // scene units, as the display last said
    mutable ArtPiece m_rest;
    mutable bool m_taken = false;
    bool m_prepared = false;
    ArtRequest m_firstRequest; // asked ahead for the first drawing
    ArtRequest m_wanted;       // the art at rest asked for last
    bool m_moving = false;
    ArtPiece m_motion;
    QString m_motionWanted; // the file asked for motion
    // Every art drawn in motion since the fingers came, held until they lift: a gesture that
    // enlarges and shrinks again comes back to art that the cache may otherwise let go.
    QHash<QString, ArtPiece> m_motionHeld;
    std::unique_ptr<NearestDraw> m_nearest;
    QVariantAnimation *m_still = nullptr;
};

} // namespace tl
