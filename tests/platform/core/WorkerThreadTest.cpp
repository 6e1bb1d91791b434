#include "platform/core/WorkerThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A task's captures can be large (a picture being written): they must go when the task
// returns, while its future may be held to the end of the run.
TEST(WorkerThreadTest, WhatABackgroundTaskHoldsGoesWhenItReturns) {
    auto payload = std::make_shared<std::vector<int>>(1000, 7);
    std::weak_ptr<std::vector<int>> watch = payload;
    std::future<int> result = platform::StartInBackground(
        [held = std::move(payload)] { return static_cast<int>(held->size()); });
    result.wait();
    EXPECT_TRUE(watch.expired()) << "the task's captures outlived its run";
    EXPECT_EQ(result.get(), 1000);
}

}  // namespace
