#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records the messages that reach Qt's message handler while it lives, in the order written,
// from any thread: each with its type and category, as the app's categories write them
// (tessaline.art, tessaline.core...). Only what the logging rules let through reaches it.
// The handler before it still gets every message, so they show in the test's output too;
// recorders may nest, each recording what comes in its own life.
class MessageRecorder {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<Message> messages() const;
    // The texts of the messages of `category` (of every category when empty).
    QStringList lines(const QString &category = {}) const;
    // How many of those begin with `prefix`.
    int countStarting(const QString &prefix, const QString &category = {}) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QList<Message> m_messages;
};
