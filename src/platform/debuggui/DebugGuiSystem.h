#pragma once

#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

// Runs one debug-GUI frame per engine frame. Components call the GUI library from their
// per-frame hooks; the GUI reads the engine's primary pointer, so it works the same in the
// window and in headless tests, where nothing is drawn.
class DebugGuiSystem : public EngineSystem {
public:
    explicit DebugGuiSystem(Engine& engine);
    ~DebugGuiSystem() override;
    DebugGuiSystem(const DebugGuiSystem&) = delete;
    DebugGuiSystem& operator=(const DebugGuiSystem&) = delete;

    // Draws the GUI into the current GL framebuffer from now on; needs the context current.
    bool EnableDrawing(bool gles);
    void SetDrawingEnabled(bool enabled) { drawingAllowed_ = enabled; }
    // True when the pointer is over a GUI window, so the game should leave it alone.
    bool WantsPointer() const;
    bool FrameOpen() const { return frameOpen_; }

    void OnBeginFrame(Engine& engine) override;
    void OnRender(Engine& engine) override;

private:
    bool backend_ = false;
    // The backend's shader and font texture, made when the GUI first has something to draw:
    // compiling its shader brings up the driver's GLSL compiler (megabytes on a software
    // renderer) that a game whose own programs come from the cache never needs.
    bool deviceObjects_ = false;
    bool drawingAllowed_ = true;
    bool frameOpen_ = false;
};

}  // namespace platform
