#include "platform/debuggui/DebugGuiSystem.h"

#include <imgui.h>
#include "platform/render/GlApi.h"

#include <algorithm>

#include <backends/imgui_impl_opengl3.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

DebugGuiSystem::DebugGuiSystem(Engine&) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().FrameRounding = 6.0f;
    // The built-in font is small on a phone-sized window.
    io.FontGlobalScale = 1.5f;
}

DebugGuiSystem::~DebugGuiSystem() {
    if (frameOpen_) {
        ImGui::EndFrame();
    }
    if (backend_) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext();
}

bool DebugGuiSystem::EnableDrawing(bool gles) {
    if (backend_) {
        return true;
    }
    backend_ = ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
    if (!backend_) {
        Log::Warning("Debug GUI: the GL backend did not start; the GUI runs without drawing");
    }
    return backend_;
}

bool DebugGuiSystem::WantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

void DebugGuiSystem::OnBeginFrame(Engine& engine) {
    if (frameOpen_) {
        ImGui::EndFrame();
        frameOpen_ = false;
    }
    ImGuiIO& io = ImGui::GetIO();
    glm::ivec2 screen = engine.ScreenSize();
    io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
    io.DeltaTime = std::max(engine.time().unscaledDeltaTime(), 1e-4f);
    const Input& in = engine.input();
    glm::vec2 p = in.PointerPosition();
    io.MousePos = ImVec2(p.x, p.y);
    // A press and its release land on two frames, so the GUI sees the click either way.
    io.MouseDown[0] = in.GetPointer() && !in.GetPointerUp();
    if (deviceObjects_) {
        ImGui_ImplOpenGL3_NewFrame();
    }
    ImGui::NewFrame();
    frameOpen_ = true;
}

void DebugGuiSystem::OnRender(Engine&) {
    if (!frameOpen_) {
        return;
    }
    ImGui::Render();
    frameOpen_ = false;
    ImDrawData* drawData = ImGui::GetDrawData();
    if (backend_ && drawingAllowed_ && !deviceObjects_ && drawData->TotalVtxCount > 0) {
        deviceObjects_ = ImGui_ImplOpenGL3_CreateDeviceObjects();
        ShaderProgram::ReleaseCompiler();
        // This frame's commands were recorded before the font texture existed.
        ImTextureID font = ImGui::GetIO().Fonts->TexID;
        for (int i = 0; i < drawData->CmdListsCount; ++i) {
            for (ImDrawCmd& command : drawData->CmdLists[i]->CmdBuffer) {
                if (command.TextureId == ImTextureID{}) {
                    command.TextureId = font;
                }
            }
        }
    }
    if (deviceObjects_ && drawingAllowed_) {
        ImGui_ImplOpenGL3_RenderDrawData(drawData);
        // Its GL3 backend leaves an error behind on ES contexts; don't let it reach ours.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

}  // namespace platform
