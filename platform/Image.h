#pragma once

#include "platform/DisplayObject.h"
#include "platform/ImageDecoder.h"

#include <QHash>
#include <QPixmap>

class QVariantAnimation;

namespace tl {

class Assets;

// An image file stretched to a width and height, centred on its position. A file that
// could not be loaded draws a visible placeholder of the same size. The file is decoded the
// first time the image is drawn (or asked whether it loaded), so that what is never shown
// costs no decoding.
class Image : public DisplayObject {
    Q_OBJECT
public:
    Image(Assets &assets, const QString &file, double width, double height,
          QGraphicsItem *parent = nullptr);

    void setFile(const QString &file);
    QString file() const override { return m_file; }
    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }
    void setSize(double width, double height);
    bool loaded() const { return !pixmap().isNull(); }
    // Whether the pixmap is decoded and held by this image.
    bool decoded() const { return m_decoded; }
    // Whether it loaded and has no transparent pixel: nothing behind it shows through.
    bool opaque() const { return loaded() && !pixmap().hasAlphaChannel(); }
    // Known only once decoded (decoded() and loaded()); until then, as the file's kind says.
    bool opaqueAsFarAsKnown() const;

    // Smooth filtering where the image is scaled or turned (the default); off, a scaled
    // image is drawn faster and coarser, which suits it while fingers move it: the nearest
    // pixel, on the painting thread (NearestDraw), and at 2 or more device pixels per unit one
    // sample for each 2 x 2 device pixels, from the art for that coarser grid (motionArt()).
    void setSmooth(bool smooth);
    bool smooth() const { return m_smooth; }
    // Device pixels a side of the blocks sampled once while not smooth: 2 from 2 device
    // pixels per unit, else 1.
    int motionStep() const;
    // The file drawn while not smooth (empty before the first such draw): the art no finer
    // than the samples (the display scale times the zoom over motionStep(): "@2x" from 2,
    // "@4x" from 4), once a worker has it; until then the art drawn in motion before, else
    // the art drawn at rest.
    QString motionArt() const { return m_motionArt; }
    // Moved by fingers at times: the art drawn while they move is decoded ahead on a worker,
    // after what the display is about to show, when the image is first drawn and when
    // fingers come, so that a gesture's first frames need not draw from the larger art at
    // rest. Off by default.
    void setMovable(bool movable) { m_movable = movable; }
    // The display scale whose art is drawn while not smooth (see motionArt()).
    double motionArtScale() const;

    // Drawn `zoom` times its size (the fingers enlarged it): from the art for the display
    // scale times the zoom ("@2x" from 1.5, "@4x" from 3), never from coarser art than the
    // display's own. Sharper art is decoded on a worker; until it comes, the picture drawn
    // before is drawn, scaled. Takes effect once the image has been drawn.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The file whose pixels are drawn (empty before the first draw), and the sharper or
    // coarser one asked for that has not come yet (empty when none).
    QString art() const { return m_art; }
    QString artComing() const { return m_artComing; }

    // A large picture of which the screen shows little at first is decoded, for its first
    // frame, only where it shows; the whole picture follows from a worker, started a frame
    // (33 ms) on and drawn once it is there (at that frame on the manual clock). The part
    // drawn until then has the pixels that the whole picture has there. Off by default.
    void setShownPartFirst(bool first) { m_shownPartFirst = first; }
    // Whether what is drawn is such a part, and where it lies in the image's box.
    bool partial() const { return m_partial; }
    QRectF drawnRect() const;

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
    const QPixmap &pixmap() const;
    double artScale() const;
    // What is drawn while not smooth.
    const QPixmap &motionPixmap();
    // Starts decoding the art for motion on a worker, where it is not the art at rest.
    void decodeMotionArtAhead();
    // Repaints once the art for motion, asked for and not there yet, has come.
    void awaitMotionArt();
    // Takes the art asked for once it is there; true when it came.
    bool takeArtComing(bool awaitWorker);
    // Asks a worker for the art of a file, looked for at the end of each frame from now on;
    // started now, or at the first look.
    void askForArt(const QString &wanted, bool startNow = true);

    Assets &m_assets;
    QString m_file;
    QSizeF m_size;
    mutable QPixmap m_pixmap;
    mutable bool m_decoded = false;
    bool m_smooth = true;
    bool m_movable = false;
    double m_zoom = 1;
    mutable QString m_art;
    QString m_artComing;
    bool m_shownPartFirst = false;
    ImageDecoder::Portion m_partAsked; // the part decoded ahead for the first frame
    mutable bool m_partial = false;
    mutable QRect m_partRect; // where the part lies in the whole picture, of size m_partOf
    mutable QSize m_partOf;
    QPixmap m_motionPixmap;
    QString m_motionArt;
    // Every art drawn in motion since the fingers came, held until they lift: a gesture that
    // enlarges and shrinks again comes back to art that the cache may otherwise let go.
    QHash<QString, QPixmap> m_motionHeld;
    QVariantAnimation *m_motionCheck = nullptr;
    // Runs on the app's clock while art is coming: at each end, the art is looked for.
    QVariantAnimation *m_artCheck = nullptr;
};

} // namespace tl
