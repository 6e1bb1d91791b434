#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

enum class Key {
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// The primary pointer (first touch, else the left mouse button) and keys, as seen by this
// frame. Positions are window pixels from the top-left corner. Events queued between frames
// are applied at the start of the next frame, so a press and release inside one frame still
// shows as pressed that frame and released the next.
class Input {
public:
    enum class Source { Mouse, Touch };

    // --- Reading (game code) ------------------------------------------------------------
    bool GetPointerDown() const { return pressedThisFrame_; }
    bool GetPointer() const { return held_; }
    bool GetPointerUp() const { return releasedThisFrame_; }
    glm::vec2 PointerPosition() const { return position_; }
    bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
    bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }

    // --- Feeding (window or test driver) ------------------------------------------------
    void PointerDown(glm::vec2 position, Source source = Source::Mouse, long fingerId = 0);
    void PointerMove(glm::vec2 position, Source source = Source::Mouse, long fingerId = 0);
    void PointerUp(glm::vec2 position, Source source = Source::Mouse, long fingerId = 0);
    void KeyDown(Key key);
    void KeyUp(Key key);

    // Frame loop only.
    void BeginFrame();

private:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        glm::vec2 position;
        Source source;
        long finger;
        Key key;
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    bool Owns(const Event& e) const;

    std::vector<Event> queue_;
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    glm::vec2 position_{0.0f};
    bool touchOwner_ = false;  // the primary pointer is a finger
    long ownerFinger_ = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyUp_{};
};

}  // namespace platform
