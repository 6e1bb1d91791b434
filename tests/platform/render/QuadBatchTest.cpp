#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/QuadBatch.h"

namespace platform {
namespace {

// One letter a quad: S solid, D disc, T text, or a digit for a picture with that texture id.
QuadStyle StyleFor(char c) {
    QuadStyle style;
    switch (c) {
        case 'S':
            style.mode = QuadMode::Solid;
            break;
        case 'D':
            style.mode = QuadMode::Disc;
            break;
        case 'T':
            style.mode = QuadMode::Text;
            break;
        default:
            style.mode = QuadMode::Texture;
            style.texture = static_cast<unsigned int>(c - '0');
    }
    return style;
}

struct RunCase {
    const char* quads;
    // texture:count per run, picture-less runs as 0.
    const char* runs;
};

class QuadBatchRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(QuadBatchRunTest, SplitsOnlyWherePicturesChange) {
    QuadBatch batch;
    // A stale texture on a picture-less style must not split a run either.
    for (const char* c = GetParam().quads; *c != '\0'; ++c) {
        QuadStyle style = StyleFor(*c);
        if (style.mode != QuadMode::Texture) {
            style.texture = 99;
        }
        batch.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, style);
    }
    std::string runs;
    uint32_t next = 0;
    for (const QuadBatch::Run& run : batch.Runs()) {
        EXPECT_EQ(run.firstQuad, next) << "runs must tile the quads in order";
        next += run.quadCount;
        runs += (runs.empty() ? "" : " ") + std::to_string(run.texture) + ":" +
                std::to_string(run.quadCount);
    }
    EXPECT_EQ(next, batch.QuadCount());
    EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuadBatchRunTest,
                         testing::Values(RunCase{"STDS", "0:4"},
                                         // Panels, labels and icons of one atlas: one call.
                                         RunCase{"S1T1ST1", "1:7"},
                                         // Leading picture-less quads take the first picture.
                                         RunCase{"TS2", "2:3"},
                                         // A portrait between atlas icons splits twice.
                                         RunCase{"1T3T1", "1:2 3:2 1:1"}, RunCase{"12", "1:1 2:1"},
                                         RunCase{"", ""}));

TEST(QuadBatchTest, ClearStartsAnEmptyBatch) {
    QuadBatch batch;
    batch.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, StyleFor('1'));
    batch.Clear();
    batch.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, StyleFor('2'));
    ASSERT_EQ(batch.Runs().size(), 1u);
    EXPECT_EQ(batch.Runs()[0].texture, 2u);
    EXPECT_EQ(batch.QuadCount(), 1u);
}

}  // namespace
}  // namespace platform
