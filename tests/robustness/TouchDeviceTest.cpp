#include "platform/Driver.h"
#include "tests/support/TestApp.h"

#include <QInputDevice>
#include <gtest/gtest.h>

namespace {

// A driver on the device path makes a touch device of its own; it must not outlive the
// driver, or every run on that path ends with the device leaked.
TEST(TouchDevice, GoesWithTheDriverThatMadeIt) {
    TestApp t;
    const qsizetype before = QInputDevice::devices().size();
    {
        tl::Driver fingers(t.app().rt(), true);
        fingers.tap({t.W() / 2, t.H() / 2});
        EXPECT_EQ(QInputDevice::devices().size(), before + 1);
    }
    EXPECT_EQ(QInputDevice::devices().size(), before);
}

} // namespace
