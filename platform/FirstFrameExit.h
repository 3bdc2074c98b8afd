#pragma once

#include <QObject>

class QWidget;

namespace tl {

// Ends the process once a widget's first frame has been painted and flushed to the window,
// without tearing the program down: what an outside timer then reads is the time to the first
// frame, the same for every program that uses it.
class FirstFrameExit : public QObject {
    Q_OBJECT
public:
    explicit FirstFrameExit(QWidget *widget, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painted = false;
};

} // namespace tl
