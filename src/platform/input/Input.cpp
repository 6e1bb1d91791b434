/*
 * Turns queued pointer and key events into state that holds for one frame. The feeding methods
 * only append to queue_. BeginFrame clears the one-frame flags and applies events in arrival
 * order, stopping early when a release must wait, so readers see only what the last BeginFrame
 * applied.
 */
#include "platform/input/Input.h"

namespace platform {

void Input::PointerDown(glm::vec2 position, Source source, long fingerId) {
    queue_.push_back({Kind::Down, position, source, fingerId, Key::Count});
}

void Input::PointerMove(glm::vec2 position, Source source, long fingerId) {
    queue_.push_back({Kind::Move, position, source, fingerId, Key::Count});
}

void Input::PointerUp(glm::vec2 position, Source source, long fingerId) {
    queue_.push_back({Kind::Up, position, source, fingerId, Key::Count});
}

// The pointer fields are filler here; BeginFrame reads only the key of a key event.
void Input::KeyDown(Key key) {
    queue_.push_back({Kind::KeyDown, {}, Source::Mouse, 0, key});
}

void Input::KeyUp(Key key) {
    queue_.push_back({Kind::KeyUp, {}, Source::Mouse, 0, key});
}

// A mouse event matches whenever the mouse owns the press, whatever its finger id; a touch must
// also be the finger that pressed.
bool Input::Owns(const Event& e) const {
    bool isTouch = e.source == Source::Touch;
    return isTouch == touchOwner_ && (!isTouch || e.finger == ownerFinger_);
}

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    keyDown_.fill(false);
    keyUp_.fill(false);
    size_t consumed = 0;
    // Stopping holds back all later events too, which keeps their order. Down, Up, Down gives a
    // press in the first frame, then a release and a new press in the second.
    for (; consumed < queue_.size(); ++consumed) {
        const Event& e = queue_[consumed];
        // A release after a press in this frame waits for the next frame, so both are seen.
        if (e.kind == Kind::Up && pressedThisFrame_ && Owns(e)) {
            break;
        }
        if (e.kind == Kind::KeyUp && keyDown_[Index(e.key)]) {
            break;
        }
        switch (e.kind) {
            case Kind::Down:
                // While one pointer is held, a second finger or button press is ignored.
                if (!held_) {
                    held_ = true;
                    pressedThisFrame_ = true;
                    touchOwner_ = e.source == Source::Touch;
                    ownerFinger_ = e.finger;
                    position_ = e.position;
                }
                break;
            case Kind::Move:
                // With nothing held, any pointer may move the position; during a press only its
                // owner may.
                if (!held_ || Owns(e)) {
                    position_ = e.position;
                }
                break;
            case Kind::Up:
                if (held_ && Owns(e)) {
                    held_ = false;
                    releasedThisFrame_ = true;
                    position_ = e.position;
                }
                break;
            case Kind::KeyDown:
                // A repeated KeyDown for a key already held does not count as a new press.
                if (!keyHeld_[Index(e.key)]) {
                    keyDown_[Index(e.key)] = true;
                }
                keyHeld_[Index(e.key)] = true;
                break;
            case Kind::KeyUp:
                keyHeld_[Index(e.key)] = false;
                keyUp_[Index(e.key)] = true;
                break;
        }
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(consumed));
}

}  // namespace platform
