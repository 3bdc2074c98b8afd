#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QString>

// The floor's whole display: one full-screen slide photograph, "imagens/bg1.jpg" at the
// "@2x" variant of the 640x1136 phone, in a graphics view like the app's (a 320x568 content
// area at 2 device pixels per unit, smooth scaling, no frame, no scroll bars).
class FloorView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kScreenWidth = 640; // pixels
    static constexpr int kScreenHeight = 1136;

    explicit FloorView(const QString &assetDir);

    bool loaded() const { return m_loaded; }

private:
    QGraphicsScene m_scene;
    bool m_loaded = false;
};
