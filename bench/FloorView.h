#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QString>

// The floor's whole display: one full-screen slide photograph in a graphics view like the
// app's (no frame, no scroll bars), over the whole window at the device's own pixels. The
// photograph is the slide's file the app takes at this density ("@2x" from 1.5 device pixels
// per content unit, "@4x" from 3). Where the file is not the window's size, the least a program
// of this kind does differs with what it draws: for one frame, the file drawn stretched as it
// paints (smooth); for many, the file resampled once to the window's device pixels and copied
// 1:1 each frame, in device pixels (through the painter's scale to logical pixels, a picture of
// the device's pixels goes by Qt's scaling path at ratios other than 1 and 2).
class FloorView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kReferenceWidth = 640; // pixels, the reference screen's window
    static constexpr int kReferenceHeight = 1136;
    enum class Frames { One, Many };

    // `window` in logical pixels; drawn at the primary screen's ratio.
    FloorView(const QString &assetDir, QSize window = {kReferenceWidth, kReferenceHeight},
              Frames frames = Frames::Many);

    // The window, in logical pixels at the primary screen's ratio, nearest to the reference
    // screen's 640x1136 device pixels: the guard's unit at every screen. A floor frame of a
    // larger window is bound by the memory's speed, which the machine's other work moves by a
    // factor of two or three between runs; one of the reference's size stays in the cache.
    static QSize unitWindow();

    bool loaded() const { return !m_photo.isNull(); }
    // The photograph's file, under the art folder.
    QString photo() const { return m_file; }
    // The share of the window the photograph covers, 1 when whole.
    double coverage() const;
    // Paints the shown window whole through its backing store, as a window paints a frame;
    // returns how long that took, ms.
    double paintFrame();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    QGraphicsScene m_scene;
    QString m_file;
    QImage m_photo;          // as drawn: the device's pixels, or the file's
    bool m_atDevice = false; // m_photo is the window's device pixels
    double m_ratio = 1;
};
