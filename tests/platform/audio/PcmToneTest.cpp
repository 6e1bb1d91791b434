#include "platform/audio/PcmTone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

std::vector<float> Wave(float peak, std::size_t n) {
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = peak * std::sin(0.37f * static_cast<float>(i)) * (i % 3 == 0 ? -1.0f : 1.0f);
    }
    s[n / 2] = peak;  // the loudest sample itself
    return s;
}

// Each tone is scaled to its own loudest sample: loud tones (stacked voices go past 1) are
// not clipped and quiet ones keep their detail, within half a step of the tone's own.
TEST(PcmToneTest, KeepsEveryToneWithinHalfAStepOfItsOwnLoudestSample) {
    struct Case {
        const char* name;
        float peak;
    };
    const Case cases[] = {{"past full scale", 2.5f}, {"full scale", 1.0f}, {"quiet", 1e-3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> samples = Wave(c.peak, 500);
        const PcmTone tone = PcmTone::From(samples);
        ASSERT_EQ(tone.Samples().size(), samples.size());
        EXPECT_FLOAT_EQ(tone.Unit() * 32767.0f, c.peak);
        const std::vector<float> decoded = tone.Decoded();
        float worst = 0.0f;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            worst = std::max(worst, std::fabs(decoded[i] - samples[i]));
            EXPECT_EQ(decoded[i], PcmTone::Decode(tone.Samples()[i], tone.Unit()));
        }
        EXPECT_LE(worst, tone.Unit() * 0.5f + c.peak * 1e-6f);
        EXPECT_FLOAT_EQ(decoded[250], c.peak);
    }
}

TEST(PcmToneTest, SilenceStaysSilent) {
    const PcmTone tone = PcmTone::From(std::vector<float>(64, 0.0f));
    EXPECT_EQ(tone.Unit(), 0.0f);
    EXPECT_EQ(tone.Decoded(), std::vector<float>(64, 0.0f));
    EXPECT_TRUE(PcmTone::From({}).Samples().empty());
}

}  // namespace
}  // namespace platform
