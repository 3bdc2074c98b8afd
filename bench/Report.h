#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The table the runner prints: sections of aligned rows, each row with a verdict, and the
// tally of the budgets met, missed and, in the quick form, past the guard's margin.
class Report {
public:
    enum class Verdict { None, Pass, Miss };

    // `name` names the section's rows in the tally of misses.
    void section(const QString &name, const QString &title, const QStringList &header);
    void row(const QStringList &cells);
    // A row that checks a budget. `guardTripped` is true when the figure is past the budget
    // by the guard's margin.
    void check(const QStringList &cells, bool passed, bool guardTripped = false);
    void note(const QString &line);

    int passed() const { return m_passed; }
    int missed() const { return m_missed.size(); }
    QStringList misses() const { return m_missed; }
    QStringList guardTrips() const { return m_guard; }

    QString text() const;

private:
    struct Section {
        QString name;
        QString title;
        QList<QStringList> rows; // the header first
        QStringList notes;
    };
    QList<Section> m_sections;
    int m_passed = 0;
    QStringList m_missed;
    QStringList m_guard;
};
