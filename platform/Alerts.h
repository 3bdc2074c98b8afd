#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace tl {

// Native alerts: a title, a message and buttons in order. Never blocking: the completion
// callback gets the index (from 0) of the button pressed; an alert closed any other way
// reports nothing.
class Alerts : public QObject {
    Q_OBJECT
public:
    struct Shown {
        QString title;
        QString message;
        QStringList buttons;
    };

    explicit Alerts(QWidget *parent, QObject *owner = nullptr);

    void show(const QString &title, const QString &message, const QStringList &buttons,
              std::function<void(int)> done = {});

    // The alert on top, if one is showing.
    bool showing() const;
    Shown top() const;
    int count() const;
    // Presses button `index` (from 0) of the alert on top, as a finger would; false when there
    // is no alert or no such button.
    bool press(int index);
    QMessageBox *topBox() const;

signals:
    // An alert has just come up.
    void opened();

private:
    struct Open {
        QPointer<QMessageBox> box;
        Shown shown;
        QList<QPointer<QAbstractButton>> buttons; // in the order given
    };
    const Open *topOpen() const;

    QWidget *m_parent;
    QList<Open> m_open;
};

} // namespace tl
