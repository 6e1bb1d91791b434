// Power cuts under the store: a deterministic few hundred of the tool's run, and the same run
// on a disk that drops its flushes, where it must find the losses.
#include "devtools/PowerCutRun.h"

#include <gtest/gtest.h>

#include "framework/StoreFixture.h"

namespace {

using PowerCutRunTest = StoreFixture;

TEST_F(PowerCutRunTest, NoCutLosesAnAcknowledgedSaveOrTheStore) {
    PowerCutRun::Result r = PowerCutRun::Run(300, 11);
    EXPECT_EQ(r.cuts, 300);
    EXPECT_EQ(r.lost, 0);
    EXPECT_EQ(r.failedOpens, 0);
    for (const std::string& fault : r.faults) {
        ADD_FAILURE() << fault;
    }
    // Every cut is followed by a checked start, and the runs did save between the cuts.
    EXPECT_GE(r.starts, r.cuts);
    EXPECT_GT(r.acknowledged, r.cuts);
    // The cuts reach the saves and the journal's checkpoint at the close (a start writes
    // next to nothing, so few land there).
    EXPECT_GT(r.cutsInPlay, 0);
    EXPECT_GT(r.cutsAtClose, 0);
}

TEST_F(PowerCutRunTest, ADiskThatDropsItsFlushesIsCaught) {
    PowerCutRun::Result r = PowerCutRun::Run(100, 11, true);
    EXPECT_GT(r.lost + r.failedOpens, 0);
    EXPECT_FALSE(r.faults.empty());
}

}  // namespace
