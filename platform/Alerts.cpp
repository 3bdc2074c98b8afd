#include "platform/Alerts.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tl {

Alerts::Alerts(QWidget *parent, QObject *owner)
    : QObject(owner)
    , m_parent(parent) {}

void Alerts::show(const QString &title, const QString &message, const QStringList &buttons,
                  std::function<void(int)> done) {
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, title, QMessageBox::NoButton, m_parent);
    box->setInformativeText(message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Offscreen nothing is on a screen and nothing runs an event loop: a window of its own
    // would queue window-system events (shown, activated, hidden) that no one delivers, about
    // a kilobyte an alert. The alert stays a visible widget, drawn when a shot is taken.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        box->setAttribute(Qt::WA_DontShowOnScreen);
    Open open{box, Shown{title, message, buttons}, {}};
    QList<QAbstractButton *> added;
    for (const QString &label : buttons) {
        added.append(box->addButton(label, QMessageBox::ActionRole));
        open.buttons.append(added.last());
    }
    if (!added.isEmpty())
        box->setEscapeButton(added.first());
    // The index comes from the button itself: finished() numbers buttons by role, not order.
    connect(box, &QMessageBox::buttonClicked, this, [added, done](QAbstractButton *button) {
        const int index = int(added.indexOf(button));
        if (done && index >= 0)
            done(index);
    });
    m_open.removeIf([](const Open &o) { return !o.box; });
    m_open.append(open);
    box->open();
    emit opened();
}

const Alerts::Open *Alerts::topOpen() const {
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
        if (it->box && it->box->isVisible())
            return &*it;
    }
    return nullptr;
}

bool Alerts::showing() const {
    return topOpen() != nullptr;
}

QMessageBox *Alerts::topBox() const {
    const Open *open = topOpen();
    return open ? open->box.data() : nullptr;
}

int Alerts::count() const {
    int n = 0;
    for (const Open &open : m_open)
        n += (open.box && open.box->isVisible()) ? 1 : 0;
    return n;
}

Alerts::Shown Alerts::top() const {
    const Open *open = topOpen();
    return open ? open->shown : Shown{};
}

bool Alerts::press(int index) {
    const Open *open = topOpen();
    if (!open || index < 0 || index >= open->buttons.size() || !open->buttons.at(index))
        return false;
    open->buttons.at(index)->click();
    return true;
}

} // namespace tl
