/*
 * Gathers sections of rows and notes and keeps a tally of the checks, then lays the whole out as
 * plain text. Rows, checks and notes go to the section opened last, so a section comes before its
 * rows. Nothing is measured for width until text(), which can be called at any time and changes
 * nothing.
 */
#include "bench/Report.h"

#include <algorithm>

namespace {
constexpr qsizetype kGap = 2; // spaces between columns
}

void Report::section(const QString &name, const QString &title, const QStringList &header) {
    m_sections.append({name, title, {header}, {}});
}

void Report::row(const QStringList &cells) {
    // A row before any section opens an unnamed one, so that last() has something to return.
    if (m_sections.isEmpty())
        m_sections.append(Section{});
    m_sections.last().rows.append(cells);
}

void Report::check(const QStringList &cells, bool passed, bool guardTripped) {
    QStringList withVerdict = cells;
    withVerdict.append(passed ? QStringLiteral("pass") : QStringLiteral("MISS"));
    if (guardTripped)
        withVerdict.last() += QStringLiteral(" (guard)");
    row(withVerdict);
    // Read after row(), which has made sure there is a section. The first cell names the figure in
    // the tally.
    const QString what = m_sections.last().name + QStringLiteral(": ") + cells.value(0);
    if (passed)
        ++m_passed;
    else
        m_missed.append(what);
    if (guardTripped)
        m_guard.append(what);
}

void Report::note(const QString &line) {
    if (m_sections.isEmpty())
        m_sections.append(Section{});
    m_sections.last().notes.append(line);
}

QString Report::text() const {
    QString out;
    for (const Section &s : m_sections) {
        if (!s.title.isEmpty())
            out += s.title + QLatin1Char('\n');
        // Widths are per section, and the rows may differ in length: a longer row adds columns as
        // it is met.
        QList<qsizetype> widths;
        for (const QStringList &cells : s.rows) {
            for (qsizetype i = 0; i < cells.size(); ++i) {
                if (widths.size() <= i)
                    widths.append(0);
                widths[i] = std::max(widths[i], cells[i].size());
            }
        }
        for (const QStringList &cells : s.rows) {
            QString line = QStringLiteral("  ");
            for (qsizetype i = 0; i < cells.size(); ++i) {
                // The first column reads left to right; the figures line up on the right.
                const QString cell =
                    i == 0 ? cells[i].leftJustified(widths[i]) : cells[i].rightJustified(widths[i]);
                line += cell + QString(kGap, QLatin1Char(' '));
            }
            // Takes off the gap after the last cell, and the indent with it, which is then put
            // back.
            out += line.trimmed().prepend(QStringLiteral("  ")) + QLatin1Char('\n');
        }
        for (const QString &n : s.notes)
            out += QStringLiteral("  ") + n + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out;
}
