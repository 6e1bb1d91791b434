/*
 * Draws a RenderList with OpenGL into the window or an offscreen target. Render first turns the
 * list into one shared instance buffer plus runs of equal meshes, then draws in a fixed order:
 * meshes, outline hulls, ground shadows, world quads sorted far to near, and screen quads on top.
 * The passes lean on state left by earlier ones, both GL state and members such as drawOrder_, so
 * their order matters. Meshes and targets sit in tables looked up by handle id, and an empty
 * target handle means the window. Colours are kept premultiplied in the framebuffers, and
 * ReadPixels turns them back. A GL context must be current throughout.
 */
#include "platform/render/Renderer.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/render/CameraMath.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

// These values also settle ties in BuildWorldQuads: at equal depth the lower kind is drawn first,
// so a particle ends up under a text and a text under an image.
constexpr uint8_t kParticle = 0;
constexpr uint8_t kText = 1;
constexpr uint8_t kWorldImage = 2;
// Blob shadows float this far above the ground to stay clear of it in the depth test.
constexpr float kShadowLift = 0.01f;
// Outline widths are given for a screen this tall.
constexpr float kReferenceHeight = 1920.0f;
constexpr size_t kMaxMultisampleTargets = 3;
// A batch still not drawn after this long is not waited for further; the frame goes on.
constexpr uint64_t kBatchWaitNs = 1'000'000'000;

// Scales the colour by its alpha, so (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
glm::vec4 Premultiplied(const glm::vec4& c) {
    return {glm::vec3(c) * c.a, c.a};
}

// The source factor is one, so whatever is drawn must already have its colour multiplied by its
// alpha. Two layers of alpha 0.5 on an empty target give 0.5 and then 0.5 + 0.5 * 0.5 = 0.75.
void UsePremultipliedBlending() {
    glEnable(GL_BLEND);
    // Colour and alpha both accumulate as src + dst * (1 - src alpha), so a transparent
    // target keeps alpha 0 where nothing lands and correct coverage where something does.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// A software renderer gets no multisampling and has its triangles handed over in batches. For
// other windows flushTriangles is 0, which DrawInstanceRuns takes as no batching.
RendererOptions RendererOptions::ForWindow(const Window& window) {
    RendererOptions options;
    options.gles = window.IsGles();
    options.windowSize = window.DrawableSize();
    const bool software = window.IsSoftwareRenderer();
    options.msaaSamples = software ? 0 : 4;
    options.flushTriangles = software ? kSoftwareFlushTriangles : 0;
    return options;
}

// Returns null when one of the three programs cannot be built. A font that fails to load is not
// fatal: font_ stays empty and texts are counted as skipped draws.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options) {
    namespace src = shader_sources;
    std::optional<ShaderProgram> toon = ShaderProgram::Build(
        "toon", src::kToonVertex, src::kToonFragment, options.gles, options.programCacheFolder);
    std::optional<ShaderProgram> outline =
        ShaderProgram::Build("outline", src::kOutlineVertex, src::kOutlineFragment, options.gles,
                             options.programCacheFolder);
    std::optional<ShaderProgram> quad = ShaderProgram::Build(
        "quad", src::kQuadVertex, src::kQuadFragment, options.gles, options.programCacheFolder);
    if (!toon || !outline || !quad) {
        return nullptr;
    }
    // The compiler is let go only after all three builds, and only if at least one program did not
    // come from the cache.
    if (!toon->FromCache() || !outline->FromCache() || !quad->FromCache()) {
        ShaderProgram::ReleaseCompiler();
    }
    std::unique_ptr<Renderer> self(
        new Renderer(std::move(*toon), std::move(*outline), std::move(*quad)));
    self->windowSize_ = options.windowSize;
    // A negative value would be meaningless as a batch size, so it is read as 0, no batching.
    self->flushTriangles_ = std::max<int64_t>(options.flushTriangles, 0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request of 1 or less switches multisampling off; a larger one is capped by the driver's
    // limit, so 4 wanted with a limit of 2 gives 2.
    self->samples_ = options.msaaSamples > 1 ? std::min(options.msaaSamples, maxSamples) : 0;
    // The reported limit alone does not prove that such a target can be made, so a tiny one is
    // tried and dropped at once. If that fails, rendering goes on without multisampling.
    if (self->samples_ > 1 && !RenderTarget::Create({4, 4}, self->samples_)) {
        self->samples_ = 0;
    }
    // The cap above can still leave 1. Folding it to 0 leaves samples_ either 0 or at least 2, and
    // Render only has to test for more than 0.
    if (self->samples_ <= 1) {
        self->samples_ = 0;
    }

    // A font handed over in the options takes precedence, and get() waits until it is ready; the
    // font path and cache folder are then not used.
    if (options.font.valid()) {
        self->font_ = options.font.get();
    } else {
        FontAtlasOptions fontOptions;
        fontOptions.cacheFolder = options.fontCacheFolder;
        self->font_ = FontAtlas::Load(options.fontPath, fontOptions);
    }
    if (self->font_) {
        self->fontTexture_ = GlTexture::Create();
        glBindTexture(GL_TEXTURE_2D, self->fontTexture_.Id());
        // Atlas rows are tightly packed single bytes. With the default alignment of 4, a row of
        // 510 texels would be read as 512 bytes and each following row would be shifted. The
        // default is put back after the upload for other uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, self->font_->Size().x, self->font_->Size().y, 0,
                     GL_RED, GL_UNSIGNED_BYTE, self->font_->Pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Only level 0 is uploaded, and the default minifying filter expects mipmaps, so without
        // this setting the texture would be incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // Something valid to bind so untextured quads still draw.
        self->fontTexture_ = GlTexture::Create();
        const std::array<uint8_t, 1> zero{0};
        glBindTexture(GL_TEXTURE_2D, self->fontTexture_.Id());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    Log::Info("Renderer: " + std::string(options.gles ? "GL ES 3.0" : "GL 3.3 core") + ", MSAA " +
              (self->samples_ > 0 ? std::to_string(self->samples_) + "x" : "off"));
    // Also empties the GL error queue, so that errors from the set-up, such as the multisample
    // trial, are not blamed on the first frame.
    self->CheckErrors();
    return self;
}

Renderer::Renderer(ShaderProgram toon, ShaderProgram outline, ShaderProgram quad)
    : toon_(std::move(toon)), outline_(std::move(outline)), quad_(std::move(quad)) {
    // The locations are assigned by position, so this order has to follow the order of the fields
    // in ToonUniforms. A swap would still compile and would feed values to the wrong uniforms.
    toonUniforms_ = {toon_.Uniform("u_viewProjection"), toon_.Uniform("u_toLight"),
                     toon_.Uniform("u_lightColour"),    toon_.Uniform("u_ambient"),
                     toon_.Uniform("u_rimColour"),      toon_.Uniform("u_rimStrength"),
                     toon_.Uniform("u_bands"),          toon_.Uniform("u_cameraPosition")};
    outlineUniforms_ = {outline_.Uniform("u_viewProjection"), outline_.Uniform("u_worldPerPixel")};
    instanceBuffer_ = GlBuffer::Create();
    quadUniforms_ = {quad_.Uniform("u_viewProjection"), quad_.Uniform("u_texture"),
                     quad_.Uniform("u_font")};
}

Renderer::~Renderer() = default;

// A mesh without triangles gets no buffer and yields the empty handle, so callers should be ready
// for that result.
MeshHandle Renderer::CreateMesh(const Mesh& mesh) {
    if (mesh.TriangleCount() == 0) {
        return {};
    }
    return MeshHandle{meshes_.Add(MeshBuffer(mesh))};
}

void Renderer::DestroyMesh(MeshHandle mesh) {
    meshes_.Remove(mesh.id);
}

// The target itself is single-sampled: Render draws into a shared multisample target of the same
// size and resolves into this one. An empty handle means that creation failed.
TargetHandle Renderer::CreateTarget(const glm::ivec2& size) {
    std::optional<RenderTarget> target = RenderTarget::Create(size, 0);
    if (!target) {
        return {};
    }
    return TargetHandle{targets_.Add(std::move(*target))};
}

// Pictures share the table and handle type with render targets. IsPicture tells them apart: Render
// refuses to draw into one, and the row flips in BuildScreenQuads and ReadPixels leave it out.
TargetHandle Renderer::CreateTexture(const Bitmap& image) {
    std::optional<RenderTarget> texture = RenderTarget::FromImage(image);
    if (!texture) {
        return {};
    }
    return TargetHandle{targets_.Add(std::move(*texture))};
}

TargetHandle Renderer::CreateTextureLevel(const Bitmap& image, int level) {
    std::optional<RenderTarget> texture = RenderTarget::FromImage(image, level);
    if (!texture) {
        return {};
    }
    return TargetHandle{targets_.Add(std::move(*texture))};
}

void Renderer::DestroyTarget(TargetHandle target) {
    targets_.Remove(target.id);
}

// The empty handle gives the window's size, while a handle that is not found gives (0, 0).
glm::ivec2 Renderer::TargetSize(TargetHandle target) const {
    if (!target) {
        return windowSize_;
    }
    const RenderTarget* found = targets_.Get(target.id);
    return found != nullptr ? found->Size() : glm::ivec2(0);
}

// Nothing is reallocated here. The next Render compares sizes and makes a matching multisample and
// resolve target when it needs them.
void Renderer::SetWindowSize(const glm::ivec2& drawableSize) {
    windowSize_ = drawableSize;
}

// Keeps one multisample target per size, shared by all destinations of that size. Null means
// creation failed, and Render then draws straight into the destination without multisampling.
const RenderTarget* Renderer::MultisampleTarget(const glm::ivec2& size) {
    for (const RenderTarget& target : multisampleTargets_) {
        if (target.Size() == size) {
            return &target;
        }
    }
    std::optional<RenderTarget> created = RenderTarget::Create(size, samples_);
    if (!created) {
        return nullptr;
    }
    // A window and a preview or two; the oldest size goes when a new one comes.
    if (multisampleTargets_.size() >= kMaxMultisampleTargets) {
        // The first entry is the one created first, not the one used least recently. Changing the
        // list can invalidate a pointer returned earlier, so the result is good only until the
        // next call, and Render asks again each frame.
        multisampleTargets_.erase(multisampleTargets_.begin());
    }
    multisampleTargets_.push_back(std::move(*created));
    return &multisampleTargets_.back();
}

// The counters are reset before the checks, so a call that is turned away leaves empty statistics
// rather than those of the previous frame.
void Renderer::Render(const RenderList& list, TargetHandle target) {
    stats_ = {};
    trianglesDrawn_ = 0;
    trianglesSinceFlush_ = 0;
    // Drops the fence left by the previous frame, so the first flush of this one does not wait on
    // it.
    batchFence_.Reset();
    const RenderTarget* destination = nullptr;
    if (target) {
        destination = targets_.Get(target.id);
        if (destination == nullptr) {
            Log::Warning("Renderer: render into an unknown target ignored");
            return;
        }
        if (destination->IsPicture()) {
            Log::Warning("Renderer: render into a texture ignored");
            return;
        }
    }
    const glm::ivec2 size = destination != nullptr ? destination->Size() : windowSize_;
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    const glm::vec2 viewport(size);
    const glm::mat4 viewProjection = CameraMath::ViewProjection(list.camera, viewport);
    cameraRight_ = CameraMath::Right(list.camera);
    cameraUp_ = CameraMath::Up(list.camera);

    // Must come before the passes: both mesh passes read the instance buffer filled here, and
    // BuildShadows walks drawOrder_, which holds only draws whose mesh was found.
    BuildInstances(list, viewport);

    // A null pointer here covers both multisampling being off and a failed creation; either way
    // the destination is bound directly.
    const RenderTarget* multisample = samples_ > 0 ? MultisampleTarget(size) : nullptr;
    if (multisample != nullptr) {
        multisample->Bind();
    } else if (destination != nullptr) {
        destination->Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
    }
    ClearTo(list.clearColour);

    UseMeshState();
    DrawMeshes(list, viewProjection, meshRuns_);
    // Outlines follow the meshes so that the depth buffer already holds the models and hides the
    // hulls where a model is in front.
    DrawOutlines(list, viewProjection, viewport, outlineRuns_);

    // Quads are to be seen from both sides, so culling goes off. They are still tested against the
    // meshes' depth but write none themselves; otherwise a translucent quad could block another
    // one that is meant to blend with it.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    UsePremultipliedBlending();
    BuildShadows(list);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows slightly towards the viewer in depth. Together with kShadowLift this keeps
    // them from flickering against a ground they almost coincide with.
    glPolygonOffset(-1.0f, -1.0f);
    DrawQuads(shadowBatch_, shadowStream_, viewProjection);
    glDisable(GL_POLYGON_OFFSET_FILL);

    BuildWorldQuads(list);
    DrawQuads(worldBatch_, worldStream_, viewProjection);

    // Screen quads cover the scene whatever its depth, and among themselves the order of the list
    // decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    BuildScreenQuads(list, target, viewport);
    // Bottom and top are swapped on purpose: y = 0 is the upper edge and y grows downwards,
    // matching the pixel positions from BuildScreenQuads.
    DrawQuads(screenBatch_, screenStream_, glm::ortho(0.0f, viewport.x, viewport.y, 0.0f));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    if (multisample != nullptr) {
        // ES can only resolve into a single-sample framebuffer of the same format, so the
        // window goes through a resolve target first.
        const RenderTarget* resolve = destination;
        if (resolve == nullptr) {
            // Kept between frames and replaced only when the size changes.
            if (!windowResolve_ || windowResolve_->Size() != size) {
                windowResolve_ = RenderTarget::Create(size, 0);
            }
            resolve = windowResolve_ ? &*windowResolve_ : nullptr;
        }
        if (resolve != nullptr) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, multisample->Framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->Framebuffer());
            // Source and destination rectangles are equal because a multisample resolve cannot
            // scale. Depth is not copied, as nothing after this point needs it.
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            if (destination == nullptr) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve->Framebuffer());
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                                  GL_NEAREST);
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckErrors();
}

// The colour is clamped and premultiplied so that the cleared background follows the same
// convention as the blending and as Unpremultiply in ReadPixels.
void Renderer::ClearTo(const glm::vec4& colour) {
    const glm::vec4 clear = Premultiplied(glm::clamp(colour, 0.0f, 1.0f));
    // glClear obeys the write masks. With depth writes left off, the old depth values would
    // survive the clear and hide parts of the new frame.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Sets what the mesh and outline passes share. It has to run each frame, because the quad passes
// end with depth testing and culling switched off.
void Renderer::UseMeshState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // Meshes are wound outwards in a right-handed sense; the left-handed projection mirrors
    // them, so front faces arrive clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

// Fills drawOrder_, the instance buffer and both run lists. The buffer holds one instance per mesh
// draw first and the outlined draws again after them, so one upload serves both passes.
void Renderer::BuildInstances(const RenderList& list, const glm::vec2& viewport) {
    drawOrder_.clear();
    for (uint32_t i = 0; i < list.meshes.size(); ++i) {
        // Draws of unknown meshes are dropped here, and the later steps rely on it: they use the
        // result of meshes_.Get without checking it.
        if (meshes_.Get(list.meshes[i].mesh.id) == nullptr) {
            ++stats_.skippedDraws;
            continue;
        }
        drawOrder_.push_back(i);
    }
    // Draws of one mesh become one instanced call.
    // Ties keep list order; plain sort with the index as tie-break allocates nothing.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [&](uint32_t a, uint32_t b) {
        const uint32_t meshA = list.meshes[a].mesh.id, meshB = list.meshes[b].mesh.id;
        return meshA != meshB ? meshA < meshB : a < b;
    });
    instances_.clear();
    meshRuns_.clear();
    outlineRuns_.clear();
    // A width of 4 on a viewport 960 pixels high becomes 4 * 960 / 1920 = 2 pixels, so outlines
    // keep their proportion to the picture.
    const float pixelsPerWidth = viewport.y / kReferenceHeight;
    // Starts a new run when the mesh id changes, so it must be fed in sorted order. Meshes 3, 3, 7
    // give a run for 3 with first 0 and count 2, and one for 7 with first 2 and count 1. The
    // outline runs then start at first 3.
    const auto append = [&](const MeshDraw& draw, std::vector<InstanceRun>& runs) {
        if (runs.empty() || runs.back().mesh != draw.mesh.id) {
            runs.push_back({draw.mesh.id, static_cast<uint32_t>(instances_.size()), 0, 0.0f});
        }
        ++runs.back().count;
        const MeshBuffer* buffer = meshes_.Get(draw.mesh.id);
        stats_.triangles += buffer->IndexCount() / 3;
        const glm::vec3 extent = buffer->Bounds().Size();
        // The length of the box's diagonal after the draw's transform: a unit cube scaled by 2
        // gives (2, 2, 2), about 3.46. It serves only to order the runs, and the largest instance
        // speaks for its run.
        const float size =
            glm::length(glm::vec3(draw.world[0]) * extent.x + glm::vec3(draw.world[1]) * extent.y +
                        glm::vec3(draw.world[2]) * extent.z);
        runs.back().largest = std::max(runs.back().largest, size);
        MeshInstance& instance = instances_.emplace_back();
        instance.model = draw.world;
        // The inverse transpose keeps normals perpendicular to their surface when the model is
        // scaled unevenly, where the plain matrix would tilt them.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.world));
        for (int column = 0; column < 3; ++column) {
            instance.normalMatrix[column] = glm::vec4(normalMatrix[column], 0.0f);
        }
        instance.colourGlow = glm::vec4(glm::vec3(draw.colour), draw.glow);
        instance.outlineColour = draw.outlineColour;
        instance.outlineWidth.x = std::max(draw.outlineWidth, 0.0f) * pixelsPerWidth;
    };
    for (uint32_t index : drawOrder_) {
        const MeshDraw& draw = list.meshes[index];
        append(draw, meshRuns_);
    }
    // A second loop rather than a test in the first one, because a run is a contiguous range of
    // the buffer and mixing outline instances in would break up the mesh runs.
    for (uint32_t index : drawOrder_) {
        const MeshDraw& draw = list.meshes[index];
        if (draw.outline) {
            append(draw, outlineRuns_);
        }
    }
    // Big surfaces (the ground) last: the depth test then skips shading wherever a model
    // already covers them, which is most of the cost on a software rasteriser.
    const auto smallFirst = [](const InstanceRun& a, const InstanceRun& b) {
        return a.largest != b.largest ? a.largest < b.largest : a.mesh < b.mesh;
    };
    // Only the runs move, not the instances; each run still finds its range through first. The
    // mesh id as tie-break keeps the order the same from frame to frame.
    std::sort(meshRuns_.begin(), meshRuns_.end(), smallFirst);
    stats_.meshDraws = static_cast<int>(drawOrder_.size());
    // The first loop added exactly one instance per entry of drawOrder_, so what is left over are
    // the outlines.
    stats_.outlineDraws = static_cast<int>(instances_.size() - drawOrder_.size());
    if (!instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
        // Specifies the whole store anew each frame instead of writing into it, which lets the
        // driver supply fresh memory while earlier draws still read the old contents.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                     instances_.data(), GL_STREAM_DRAW);
    }
}

void Renderer::FlushBatch() {
    // Inserted before the flush so that the flush submits it too; an unsubmitted fence might not
    // be signalled before the wait runs out. After batch B is handed over, the wait is for batch
    // A, and B's fence is kept for the next call.
    GlFence handed = GlFence::Insert();
    glFlush();
    // A software renderer keeps every batch's binned triangles until it takes that batch's
    // storage for a later one, and it takes a finished one first: waiting for the batch
    // before this one keeps two in flight and their storage reused, where batches set up
    // faster than they are drawn would each keep their own.
    batchFence_.Wait(kBatchWaitNs);
    batchFence_ = std::move(handed);
    ++stats_.flushes;
    trianglesSinceFlush_ = 0;
}

// Draws each run, cut into parts when batching is on. With a batch of 1000 and a mesh of 300
// triangles, 5 instances go out as 3 (900 triangles), then 1 (1200, which triggers the flush),
// then 1. A batch therefore exceeds its size by less than one instance. The count since the last
// flush carries over from the mesh pass to the outline pass.
void Renderer::DrawInstanceRuns(const std::vector<InstanceRun>& runs) {
    for (const InstanceRun& run : runs) {
        const MeshBuffer* buffer = meshes_.Get(run.mesh);
        buffer->Bind();
        // At least 1, as it is used as a divisor below.
        const int64_t perInstance = std::max(buffer->IndexCount() / 3, 1);
        uint32_t done = 0;
        while (done < run.count) {
            int64_t count = run.count - done;
            if (flushTriangles_ > 0) {
                // A run bigger than what is left of the batch is drawn in parts, in the same
                // order, so that no batch grows far past its size.
                count = std::clamp<int64_t>((flushTriangles_ - trianglesSinceFlush_) / perInstance,
                                            1, count);
            }
            // The instance attributes are pointed at the part's first element by byte offset,
            // since GL 3.3 and ES 3.0 draw calls have no parameter for a base instance.
            buffer->BindInstances(instanceBuffer_.Id(), (run.first + done) * sizeof(MeshInstance));
            glDrawElementsInstanced(GL_TRIANGLES, buffer->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
            ++stats_.drawCalls;
            const int64_t triangles = static_cast<int64_t>(buffer->IndexCount() / 3) * count;
            trianglesDrawn_ += triangles;
            trianglesSinceFlush_ += triangles;
            if (flushTriangles_ > 0 && trianglesSinceFlush_ >= flushTriangles_) {
                FlushBatch();
            }
            done += static_cast<uint32_t>(count);
        }
    }
    // Unbinds the last mesh's vertex array so that later buffer and attribute set-up does not
    // alter it.
    glBindVertexArray(0);
}

void Renderer::DrawMeshes(const RenderList& list, const glm::mat4& viewProjection,
                          const std::vector<InstanceRun>& runs) {
    if (runs.empty()) {
        return;
    }
    const LightState& light = list.light;
    const ToonUniforms& u = toonUniforms_;
    toon_.Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The list gives the direction in which the light travels, and the shader gets the opposite.
    // The direction must not be zero, because normalising it would give NaN.
    const glm::vec3 toLight = -glm::normalize(light.direction);
    glUniform3fv(u.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(u.lightColour, 1, glm::value_ptr(light.colour));
    glUniform3fv(u.ambient, 1, glm::value_ptr(light.ambient));
    glUniform3fv(u.rimColour, 1, glm::value_ptr(light.rimColour));
    glUniform1f(u.rimStrength, light.rimStrength);
    // Values outside the range go to the nearer end: 0 becomes 2 and 5 becomes 3.
    glUniform1f(u.bands, static_cast<float>(std::clamp(light.bands, 2, 3)));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(list.camera.position));
    DrawInstanceRuns(runs);
}

void Renderer::DrawOutlines(const RenderList& list, const glm::mat4& viewProjection,
                            const glm::vec2& viewport, const std::vector<InstanceRun>& runs) {
    if (runs.empty()) {
        return;
    }
    outline_.Use();
    glUniformMatrix4fv(outlineUniforms_.viewProjection, 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    // World size of one pixel at depth 1.
    const float tanHalf = std::tan(glm::radians(list.camera.fieldOfView) * 0.5f);
    // With a field of view of 90 degrees and 1000 rows this is 2 * 1 / 1000 = 0.002 units. The
    // size grows in proportion to depth, so at depth 10 a pixel spans 0.02.
    glUniform1f(outlineUniforms_.worldPerPixel, 2.0f * tanHalf / viewport.y);
    // Only the hull's back faces show, behind the model itself.
    glCullFace(GL_FRONT);
    DrawInstanceRuns(runs);
    // UseMeshState enables culling without choosing a face, so the next frame's meshes depend on
    // this being put back.
    glCullFace(GL_BACK);
}

// Adds one soft disc, flat on the ground plane at y = 0, for each shadowed draw in drawOrder_.
void Renderer::BuildShadows(const RenderList& list) {
    shadowBatch_.Clear();
    for (uint32_t index : drawOrder_) {
        const MeshDraw& draw = list.meshes[index];
        if (!draw.shadow) {
            continue;
        }
        // The footprint of the mesh's box in the world, fading as the mesh rises.
        const MeshBounds& bounds = meshes_.Get(draw.mesh.id)->Bounds();
        glm::vec3 low(1e30f), high(-1e30f);
        // The three bits of the counter choose the minimum or maximum per axis: corner 5, binary
        // 101, is max x, min y, max z. All eight are needed, because after a rotation any of them
        // can be the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? bounds.max.x : bounds.min.x,
                                  (corner & 2) ? bounds.max.y : bounds.min.y,
                                  (corner & 4) ? bounds.max.z : bounds.min.z);
            const glm::vec3 world(draw.world * glm::vec4(local, 1.0f));
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
        // A box that reaches below the ground counts as standing on it. The fade then falls evenly
        // to nothing at 3 units: a height of 1.5 gives half the opacity.
        const float height = std::max(low.y, 0.0f);
        const float fade = std::clamp(1.0f - height / 3.0f, 0.0f, 1.0f);
        // Half the footprint, enlarged by half again: a footprint of 2 by 1 gives (1.5, 0.75), and
        // the longer side becomes the radius of a round disc.
        const glm::vec2 half = glm::vec2(high.x - low.x, high.z - low.z) * 0.5f * 1.5f;
        const float radius = std::max(half.x, half.y);
        QuadStyle style;
        style.mode = QuadMode::Disc;
        style.colour = {0.0f, 0.0f, 0.0f, list.light.shadowOpacity * fade};
        style.softness = 0.6f;
        const glm::vec3 centre((low.x + high.x) * 0.5f, kShadowLift, (low.z + high.z) * 0.5f);
        shadowBatch_.Add(centre, {radius, 0, 0}, {0, 0, radius}, style);
        ++stats_.shadowDraws;
    }
}

// The axes span one layout unit each, so callers fold the text size and any rotation into them.
// The same code thus serves world and screen text. Callers must have checked font_, which is used
// here unconditionally.
void Renderer::AddText(std::string_view text, TextAlign align, const glm::vec3& origin,
                       const glm::vec3& axisX, const glm::vec3& axisY, const glm::vec4& colour,
                       const glm::vec4& outlineColour, float outlineWidth, QuadBatch& batch) {
    glyphs_.clear();
    font_->Layout(text, align, glyphs_);
    QuadStyle style;
    style.mode = QuadMode::Text;
    style.colour = colour;
    style.outline = outlineColour;
    // The edge starts at 0.5 and moves down as the outline widens. With 4 per unit, a width of
    // 0.05 gives 0.5 - 0.2 = 0.3, while a width of 0.2 would give -0.3 and is held at 0.02. Zero
    // or negative widths leave it at 0.5.
    style.outlineEdge =
        outlineWidth > 0.0f
            ? std::clamp(0.5f - outlineWidth * font_->DistancePerUnit(), 0.02f, 0.5f)
            : 0.5f;
    for (const GlyphQuad& glyph : glyphs_) {
        const glm::vec2 centre = (glyph.min + glyph.max) * 0.5f;
        const glm::vec2 half = (glyph.max - glyph.min) * 0.5f;
        style.uvMin = glyph.uvMin;
        style.uvMax = glyph.uvMax;
        batch.Add(origin + axisX * centre.x + axisY * centre.y, axisX * half.x, axisY * half.y,
                  style);
    }
}

// Collects particles, texts and images in one list and sorts them far to near, since blended quads
// that write no depth look right only when nearer ones are drawn later.
void Renderer::BuildWorldQuads(const RenderList& list) {
    worldBatch_.Clear();
    sortItems_.clear();
    const glm::vec3 eye = list.camera.position;
    const glm::vec3 forward = CameraMath::Forward(list.camera);
    // Distance along the view direction, not the straight line to the eye; it is negative for
    // points behind the camera.
    const auto depth = [&](const glm::vec3& p) { return glm::dot(p - eye, forward); };
    for (uint32_t i = 0; i < list.particles.size(); ++i) {
        sortItems_.push_back({depth(list.particles[i].position), kParticle, i});
    }
    for (uint32_t i = 0; i < list.texts.size(); ++i) {
        // An empty text is simply passed over, whereas a text that lacks a font counts as a
        // skipped draw.
        if (list.texts[i].text.length == 0) {
            continue;
        }
        if (!font_) {
            ++stats_.skippedDraws;
            continue;
        }
        sortItems_.push_back({depth(list.texts[i].position), kText, i});
    }
    for (uint32_t i = 0; i < list.worldImages.size(); ++i) {
        sortItems_.push_back({depth(list.worldImages[i].position), kWorldImage, i});
    }
    // Kind and index make the order complete, so items at equal depth do not swap places between
    // frames and flicker.
    std::sort(sortItems_.begin(), sortItems_.end(), [](const SortItem& a, const SortItem& b) {
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.kind != b.kind ? a.kind < b.kind : a.index < b.index;
    });

    // One style serves the whole loop, and fields keep their values from item to item. That is why
    // the image branch sets cornerRadius back to 0 at its end; otherwise later particles would
    // inherit it.
    QuadStyle style;
    for (const SortItem& item : sortItems_) {
        if (item.kind == kParticle) {
            const ParticleDraw& p = list.particles[item.index];
            style.mode = QuadMode::Disc;
            style.colour = p.colour;
            style.softness = 0.55f;
            const float half = p.size * 0.5f;
            worldBatch_.Add(p.position, cameraRight_ * half, cameraUp_ * half, style);
            ++stats_.particles;
        } else if (item.kind == kText) {
            const TextDraw& t = list.texts[item.index];
            const glm::vec3 axisX = t.billboard ? cameraRight_ : t.rotation * glm::vec3(1, 0, 0);
            const glm::vec3 axisY = t.billboard ? cameraUp_ : t.rotation * glm::vec3(0, 1, 0);
            // Labels stand near the ground, so their lower half (the descenders) would sink
            // into it and fail the depth test. Pulling the text towards the eye by its own
            // height, scaled about the eye so it covers the same pixels, keeps it whole.
            const float distance = std::max(item.depth, 1e-4f);
            // At distance 10 and size 1 the factor is 0.9. At distance 1 and size 2 the first term
            // is negative, so the limit of half the distance applies and the text cannot be pulled
            // past the eye. Position and size take the same factor, which leaves the projected
            // picture unchanged.
            const float pull = std::max(distance - t.size, distance * 0.5f) / distance;
            AddText(list.Text(t.text), t.align, eye + (t.position - eye) * pull,
                    axisX * (t.size * pull), axisY * (t.size * pull), t.colour, t.outlineColour,
                    t.outlineWidth, worldBatch_);
            ++stats_.texts;
        } else {
            const WorldImageDraw& w = list.worldImages[item.index];
            const glm::vec3 axisX = w.billboard ? cameraRight_ : w.rotation * glm::vec3(1, 0, 0);
            const glm::vec3 axisY = w.billboard ? cameraUp_ : w.rotation * glm::vec3(0, 1, 0);
            const glm::vec2 half = glm::max(w.size * 0.5f, glm::vec2(0.0f));
            style.mode = QuadMode::Solid;
            style.colour = w.background;
            style.cornerRadius = w.cornerRadius;
            worldBatch_.Add(w.position, axisX * half.x, axisY * half.y, style);
            const float fill = std::clamp(w.fill, 0.0f, 1.0f);
            // The bar lies inside the background by the padding on all sides. When the padding
            // uses up the whole size, nothing is left and no bar is added.
            const glm::vec2 inner = glm::max(half - w.padding, glm::vec2(0.0f));
            if (fill > 0.0f && inner.x > 0.0f && inner.y > 0.0f) {
                const float fillHalf = inner.x * fill;
                style.colour = w.fillColour;
                style.cornerRadius = std::max(w.cornerRadius - w.padding, 0.0f);
                // Keeps the left end fixed while the bar grows. With an inner half width of 2 and
                // a fill of 0.25, fillHalf is 0.5 and the centre moves by -1.5, so the bar covers
                // -2 to -1.
                worldBatch_.Add(w.position + axisX * (fillHalf - inner.x), axisX * fillHalf,
                                axisY * inner.y, style);
            }
            style.cornerRadius = 0.0f;
            ++stats_.worldImages;
        }
    }
}

// Turns the screen items into quads in pixels, in list order, as nothing sorts them afterwards.
void Renderer::BuildScreenQuads(const RenderList& list, TargetHandle target,
                                const glm::vec2& viewport) {
    screenBatch_.Clear();
    // The canvas is at least 1 by 1, so the division below cannot be by zero.
    const glm::vec2 canvas = glm::max(list.canvasSize, glm::vec2(1.0f));
    const glm::vec2 scale = viewport / canvas;
    QuadStyle style;
    for (const ScreenItem& item : list.screenItems) {
        // Laid out in canvas units, turned about the pivot, then scaled to pixels.
        const glm::vec2 topLeft(item.rect.x, item.rect.y);
        const glm::vec2 size(item.rect.z, item.rect.w);
        // The pivot is given as a fraction of the item's size: 0.5 in both directions is its
        // centre and 0 its top left corner.
        const glm::vec2 pivot = topLeft + size * item.pivot;
        const float c = std::cos(item.rotation), s = std::sin(item.rotation);
        // Counter-clockwise on a y-down screen.
        const auto turn = [&](const glm::vec2& v) {
            return glm::vec2(v.x * c + v.y * s, -v.x * s + v.y * c);
        };
        const auto toPixels = [&](const glm::vec2& point) {
            return glm::vec3((pivot + turn(point - pivot)) * scale, 0.0f);
        };
        // Axes are directions, so they are turned and scaled like points but without the pivot's
        // offset.
        const auto axisToPixels = [&](const glm::vec2& axis) {
            return glm::vec3(turn(axis) * scale, 0.0f);
        };
        if (item.kind == ScreenItem::Kind::Text) {
            if (item.text.length == 0) {
                continue;
            }
            if (!font_) {
                ++stats_.skippedDraws;
                continue;
            }
            const float anchorX = item.align == TextAlign::Left     ? topLeft.x
                                  : item.align == TextAlign::Center ? topLeft.x + size.x * 0.5f
                                                                    : topLeft.x + size.x;
            // The vertical axis is negated because glyph layout has y pointing up, while screen
            // pixels count downwards. The origin is the middle of the rectangle's height, at the
            // side chosen by the alignment.
            AddText(list.Text(item.text), item.align,
                    toPixels({anchorX, topLeft.y + size.y * 0.5f}),
                    axisToPixels({item.textSize, 0.0f}), axisToPixels({0.0f, -item.textSize}),
                    item.colour, item.outlineColour, item.outlineWidth, screenBatch_);
            ++stats_.screenTexts;
            continue;
        }
        const float fill = std::clamp(item.fill, 0.0f, 1.0f);
        // Starts afresh for each item so that a plain quad does not pick up the texture or texture
        // coordinates of the one before.
        style = QuadStyle{};
        style.mode = QuadMode::Solid;
        if (item.texture) {
            const RenderTarget* source = targets_.Get(item.texture.id);
            // A target cannot be sampled while it is being drawn into, as GL leaves the result
            // undefined, so such an item is skipped just like one whose texture is gone.
            if (source == nullptr || item.texture == target) {
                ++stats_.skippedDraws;
                continue;
            }
            style.mode = QuadMode::Texture;
            style.texture = source->ColourTexture();
            glm::vec4 uv = item.uv;
            // The texture range shrinks along with the width, so a partial fill uncovers the image
            // from the left instead of squeezing it: a fill of 0.25 turns the range 0 to 1 into 0
            // to 0.25.
            uv.z = uv.x + (uv.z - uv.x) * fill;
            // Rendered targets keep the bottom row first; pictures the top row.
            if (!source->IsPicture()) {
                uv.y = 1.0f - uv.y;
                uv.w = 1.0f - uv.w;
            }
            style.uvMin = {uv.x, uv.y};
            style.uvMax = {uv.z, uv.w};
        }
        const float width = size.x * fill;
        if (width > 0.0f) {
            style.colour = item.colour;
            style.cornerRadius = item.cornerRadius * scale.y;
            const glm::vec2 half(width * 0.5f, size.y * 0.5f);
            screenBatch_.Add(toPixels(topLeft + half), axisToPixels({half.x, 0.0f}),
                             axisToPixels({0.0f, -half.y}), style);
        }
        ++stats_.screenQuads;
    }
}

// Draws one prepared batch with the blend and depth state the caller has set. Each of the three
// passes brings its own batch and stream, so filling one does not disturb another's data within
// the frame.
void Renderer::DrawQuads(QuadBatch& batch, QuadStream& stream, const glm::mat4& viewProjection) {
    if (batch.QuadCount() == 0) {
        return;
    }
    quad_.Use();
    glUniformMatrix4fv(quadUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(quadUniforms_.texture, 0);
    glUniform1i(quadUniforms_.font, 1);
    // The font atlas gets a texture unit of its own, apart from unit 0, which u_texture reads.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_.Id());
    // The upload has to come first, because Draw works from the uploaded data. Its result is added
    // to the draw call count.
    stream.Upload(batch);
    stats_.drawCalls += stream.Draw(batch, fontTexture_.Id());
}

// Returns the pixels with the top row first and alpha no longer multiplied in. An unknown target
// or an empty size gives an empty bitmap. The read waits for the drawing issued before it, so it
// is costly in the middle of a frame.
Bitmap Renderer::ReadPixels(TargetHandle target) {
    const RenderTarget* source = nullptr;
    if (target) {
        source = targets_.Get(target.id);
        if (source == nullptr) {
            return {};
        }
    }
    const glm::ivec2 size = source != nullptr ? source->Size() : windowSize_;
    if (size.x <= 0 || size.y <= 0) {
        return {};
    }
    Bitmap image(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source != nullptr ? source->Framebuffer() : 0);
    // RGBA rows are multiples of 4 bytes at any width, so this alignment adds no padding and the
    // rows fit the bitmap exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Data().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL returns the bottom row first for the window and rendered targets. Pictures were stored
    // with the top row first and are already the right way round.
    if (source == nullptr || !source->IsPicture()) {
        image.FlipRows();
    }
    image.Unpremultiply();
    CheckErrors();
    return image;
}

// Blocks until the GPU has completed all commands issued so far, unlike Flush, which only submits
// them and returns.
void Renderer::Finish() const {
    glFinish();
}

void Renderer::Flush() const {
    glFlush();
}

// Logs at most one error over the renderer's life, since reportedGlError_ is not cleared here, but
// empties the queue on each call.
void Renderer::CheckErrors() {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return;
    }
    // Report the first one; a broken state repeats every frame.
    if (!reportedGlError_) {
        Log::Error("Renderer: GL error " + std::to_string(error));
        reportedGlError_ = true;
    }
    // GL can hold more than one error flag at a time, and each call clears just one. Anything left
    // behind would turn up in a later check and point to the wrong place.
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace platform
