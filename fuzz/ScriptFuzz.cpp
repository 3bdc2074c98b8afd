// The QA script parser on arbitrary input, read as a script file is read (UTF-8, one
// command a line). Every line must give a command, a blank or comment, or a reason; a
// command carries only finite numbers, within its form's count.
#include "app/ScriptRunner.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QString &line) {
    std::fprintf(stderr, "ScriptRunner::parse: %s: \"%s\"\n", what, line.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString script = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const auto parsed = ScriptRunner::parse(line);
        if (const QString *reason = std::get_if<QString>(&parsed)) {
            if (reason->isEmpty())
                fail("an empty reason", line);
            continue;
        }
        const ScriptCommand &command = std::get<ScriptCommand>(parsed);
        if (command.name.isEmpty() && (!command.numbers.isEmpty() || !command.text.isEmpty()))
            fail("a blank line with arguments", line);
        if (command.numbers.size() > 5)
            fail("more numbers than any command takes", line);
        for (const double number : command.numbers) {
            if (!std::isfinite(number))
                fail("a number that is not finite", line);
        }
    }
    return 0;
}
