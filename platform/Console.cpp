#include "platform/Console.h"

#include <cstdio>

namespace tl {

namespace {
constexpr qsizetype kHistoryLines = 1000;

QStringList &history() {
    static QStringList lines;
    return lines;
}
} // namespace

void console(const QString &line) {
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    QStringList &lines = history();
    lines.append(line);
    if (lines.size() > kHistoryLines)
        lines.removeFirst();
}

QStringList consoleHistory() {
    return history();
}

void clearConsoleHistory() {
    history().clear();
}

} // namespace tl
