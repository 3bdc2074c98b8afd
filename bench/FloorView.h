#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QString>

// The floor's whole display: one full-screen slide photograph in a graphics view like the
// app's (no frame, no scroll bars), over the whole window at the device's own pixels. The
// photograph is the slide's file the app takes at this density ("@2x" from 1.5 device pixels
// per content unit, "@4x" from 3). Where the file is not the window's size, the least a program
// of this kind does differs with what it draws: for one frame, the file drawn scaled as it
// paints (smooth); for many, the file resampled once to the window's device pixels and copied
// 1:1 each frame.
class FloorView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kReferenceWidth = 640; // pixels, the reference screen's window
    static constexpr int kReferenceHeight = 1136;
    enum class Frames { One, Many };

    // `window` in logical pixels; drawn at the primary screen's ratio.
    FloorView(const QString &assetDir, QSize window = {kReferenceWidth, kReferenceHeight},
              Frames frames = Frames::Many);

    bool loaded() const { return m_loaded; }
    // The photograph's file, under the art folder.
    QString photo() const { return m_photo; }
    // The share of the window the photograph covers, 1 when whole.
    double coverage() const;
    // Paints the shown window whole through its backing store, as a window paints a frame;
    // returns how long that took, ms.
    double paintFrame();

private:
    QGraphicsScene m_scene;
    QGraphicsPixmapItem *m_item = nullptr;
    QString m_photo;
    bool m_loaded = false;
};
