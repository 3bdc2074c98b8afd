#pragma once

#include "platform/Result.h"

#include <gtest/gtest.h>

// Whether `result` is a success; a failure's reason goes into the test's message:
// ASSERT_TRUE(succeeded(driver.accessiblePress(name))).
template <typename T>::testing::AssertionResult succeeded(const tl::Result<T> &result) {
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << result.error().toStdString();
}

// The reason of a failure, or "" for a success, to compare with what the user is told.
template <typename T> QString failureOf(const tl::Result<T> &result) {
    return result ? QString() : result.error();
}
