#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// Ends the event loop once a widget has painted its first frame: the frame is finished and
// on its way to the screen before the loop comes round to quitting.
class FirstFrameExit : public QObject {
    Q_OBJECT
public:
    explicit FirstFrameExit(QWidget *widget, QObject *parent = nullptr);

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painted = false;
};
