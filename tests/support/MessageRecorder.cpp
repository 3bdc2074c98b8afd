#include "tests/support/MessageRecorder.h"

#include <QMutex>

namespace {
// The recorders alive, and the handler that was installed before the first of them.
QMutex &lock() {
    static QMutex mutex;
    return mutex;
}
QList<MessageRecorder *> &live() {
    static QList<MessageRecorder *> recorders;
    return recorders;
}
QtMessageHandler &original() {
    static QtMessageHandler handler = nullptr;
    return handler;
}
} // namespace

MessageRecorder::MessageRecorder() {
    const QMutexLocker locked(&lock());
    if (live().isEmpty())
        original() = qInstallMessageHandler(&MessageRecorder::handle);
    live().append(this);
}

MessageRecorder::~MessageRecorder() {
    const QMutexLocker locked(&lock());
    live().removeOne(this);
    if (live().isEmpty())
        qInstallMessageHandler(original());
}

void MessageRecorder::handle(QtMsgType type, const QMessageLogContext &context,
                             const QString &text) {
    QtMessageHandler next = nullptr;
    {
        const QMutexLocker locked(&lock());
        const QString category = QString::fromUtf8(context.category ? context.category : "");
        for (MessageRecorder *recorder : live())
            recorder->m_messages.append({type, category, text});
        next = original();
    }
    // Qt hands back its own default handler when none was installed: never null.
    next(type, context, text);
}

QList<MessageRecorder::Message> MessageRecorder::messages() const {
    const QMutexLocker locked(&lock());
    return m_messages;
}

QStringList MessageRecorder::lines(const QString &category) const {
    QStringList found;
    for (const Message &m : messages()) {
        if (category.isEmpty() || m.category == category)
            found.append(m.text);
    }
    return found;
}

int MessageRecorder::countStarting(const QString &prefix, const QString &category) const {
    int n = 0;
    for (const QString &line : lines(category))
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

void MessageRecorder::clear() {
    const QMutexLocker locked(&lock());
    m_messages.clear();
}
