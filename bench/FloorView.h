#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QString>

// The floor's whole display: one full-screen slide photograph, the "@2x" file of the
// 640x1136 phone drawn at its own pixels over the whole window, in a graphics view like the
// app's (a 320x568 content area at 2 device pixels per unit, smooth scaling, no frame, no
// scroll bars).
class FloorView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kScreenWidth = 640; // pixels
    static constexpr int kScreenHeight = 1136;
    static constexpr const char *kPhoto = "imagens/bg1@2x.jpg";

    explicit FloorView(const QString &assetDir);

    bool loaded() const { return m_loaded; }
    // The share of the window the photograph covers, 1 when whole.
    double coverage() const;
    // Paints the shown window whole through its backing store, as a window paints a frame;
    // returns how long that took, ms.
    double paintFrame();

private:
    QGraphicsScene m_scene;
    QGraphicsPixmapItem *m_photo = nullptr;
    bool m_loaded = false;
};
