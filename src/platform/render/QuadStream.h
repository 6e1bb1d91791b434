#pragma once

#include "platform/render/GlObject.h"
#include "platform/render/QuadBatch.h"

namespace platform {

// GPU side of QuadBatch: streams its vertices each frame and draws its runs.
class QuadStream {
public:
    QuadStream();

    void Upload(const QuadBatch& batch);
    // Draws every run, binding each run's picture (or the fallback, for runs with none) to
    // unit 0. Returns the number of draw calls.
    int Draw(const QuadBatch& batch, unsigned int fallbackTexture);

private:
    void EnsureIndices(uint32_t quads);

    GlVertexArray vao_;
    GlBuffer vertices_;
    GlBuffer indices_;
    uint32_t indexedQuads_ = 0;
};

}  // namespace platform
