#include "platform/Driver.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/TestApp.h"

#include <QPointer>
#include <QPointingDevice>
#include <QTouchEvent>
#include <gtest/gtest.h>

namespace {

// Keeps the device that the touch events reaching a widget name.
class DeviceSeen : public QObject {
public:
    QPointer<const QPointingDevice> device;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::TouchBegin)
            device = static_cast<QTouchEvent *>(event)->pointingDevice();
        return false;
    }
};

// A driver on the device path makes a touch device of its own; it must not outlive the
// driver, or every run on that path ends with the device leaked.
TEST(TouchDevice, GoesWithTheDriverThatMadeIt) {
    TestApp t;
    DeviceSeen seen;
    t.app().rt().stage().view().viewport()->installEventFilter(&seen);
    {
        tl::Driver fingers(t.app().rt(), true);
        fingers.tap({t.W() / 2, t.H() / 2});
        ASSERT_FALSE(seen.device.isNull());
        EXPECT_EQ(seen.device->type(), QInputDevice::DeviceType::TouchScreen);
    }
    EXPECT_TRUE(seen.device.isNull());
}

} // namespace
