#include "platform/Alerts.h"
#include "platform/Location.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Counts every event the application hands to any object while it is installed.
class EventCounter : public QObject {
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override {
        ++count;
        return false;
    }
};

struct AlertRow {
    const char *name;
    std::function<void(TestApp &)> open;
    int alerts; // how many it opens
};

void PrintTo(const AlertRow &row, std::ostream *os) {
    *os << row.name;
}

const AlertRow kRows[] = {
    {"one",
     [](TestApp &t) {
         t.app().rt().alerts().show(QStringLiteral("T"), QStringLiteral("M"),
                                    {QStringLiteral("OK")});
     },
     1},
    {"twoOnTopOfEachOther",
     [](TestApp &t) {
         t.app().rt().alerts().show(QStringLiteral("A"), QStringLiteral("M"),
                                    {QStringLiteral("OK")});
         t.app().rt().alerts().show(QStringLiteral("B"), QStringLiteral("M"),
                                    {QStringLiteral("OK"), QStringLiteral("No")});
     },
     2},
    // The app's own: a location error opens the GPS alert.
    {"locationError",
     [](TestApp &t) { t.app().rt().location().injectError(1, QStringLiteral("off")); }, 1},
};

class AlertEvents : public ::testing::TestWithParam<AlertRow> {};

// Headless, nothing runs an event loop: whatever an alert's opening and closing queued for one
// would pile up with every alert of a long run. Once the alerts are pressed away, nothing is
// left for an event loop to deliver.
TEST_P(AlertEvents, LeaveNothingQueuedOnceClosed) {
    const AlertRow &row = GetParam();
    TestApp t;
    // What showing the app's own window queued, an event loop's first turn delivers.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
    for (int round = 0; round < 3; ++round) {
        row.open(t);
        t.wait(0);
        ASSERT_EQ(t.app().rt().alerts().count(), row.alerts);
        for (int i = 0; i < row.alerts; ++i) {
            ASSERT_TRUE(t.driver().alertPress(0));
            t.wait(0);
        }
        ASSERT_FALSE(t.app().rt().alerts().showing());

        const EventCounter left;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
        EXPECT_EQ(left.count, 0) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Alerts, AlertEvents, ::testing::ValuesIn(kRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
