#pragma once

#include <QString>
#include <QStringList>

namespace tl {

// Developer trace lines, to standard error. The last lines are kept so that tests and the
// script mode can read what was written.
void console(const QString &line);
QStringList consoleHistory();
void clearConsoleHistory();

} // namespace tl
