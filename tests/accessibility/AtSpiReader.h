#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QAccessibleInterface;

// A screen reader's client of this process's app through AT-SPI (tests/accessibility/
// atspi_reader.py on Debian's libatspi, reading with its cache on as Orca does), asked from
// the test. While the test waits for an answer, the app's events run: the client's calls to
// the app are answered as a running app answers them. The app's clock does not move.
class AtSpiReader {
public:
    // One event the client received.
    struct Event {
        QString type;   // "object:state-changed:showing", "focus:", ...
        QString source; // the object's path
        int detail1 = 0;
        QString child; // the object it names, for children-changed
    };
    // What the client holds of one object.
    struct Node {
        QString path;
        QString role;
        QString name;
        QString description;
        QStringList states;
        std::optional<QRect> extents;
        QStringList children;
        std::optional<double> value;
        bool operator==(const Node &) const = default;
        bool has(const char *state) const { return states.contains(QLatin1String(state)); }
    };
    struct Snapshot {
        QList<Node> cached; // as the client held it
        QList<Node> fresh;  // read anew
    };

    AtSpiReader();
    ~AtSpiReader();

    // Starts the client; empty once it listens, else why it cannot.
    QString start();
    // Every event the app sent until now.
    QList<Event> sync();
    // What the client holds of a window and all it holds; its events are then synced.
    Snapshot snapshot(const QString &windowPath);
    // Through AT-SPI: the object's first action, or the focus grabbed for it.
    bool press(const QString &path);
    bool grabFocus(const QString &path);

    // The path AT-SPI knows an object of this process by.
    static QString pathOf(QAccessibleInterface *iface);

private:
    QJsonObject ask(const QJsonObject &command);

    QProcess m_client;
    QByteArray m_pending;
};
