#include "gui/InputState.h"

InputState* InputState::instance = nullptr;

namespace {

bool InRange(int32_t index) {
    return index >= 0 && index < InputState::KeyCount;
}

} // namespace

InputState::InputState() {
    instance = this;
}

InputState::~InputState() {
    if (instance == this) instance = nullptr;
}

bool InputState::SetKeyDown(int32_t index) {
    if (!InRange(index)) return false;
    keyDown.fetch_or(uint64_t{1} << index);
    return true;
}

bool InputState::SetKeyUp(int32_t index) {
    if (!InRange(index)) return false;
    keyUp.fetch_or(uint64_t{1} << index);
    return true;
}

bool InputState::IsKeyDown(int32_t index) const {
    return InRange(index) && (keyDown.load() >> index & 1);
}

bool InputState::IsKeyUp(int32_t index) const {
    return InRange(index) && (keyUp.load() >> index & 1);
}

void InputState::Clear() {
    keyDown.store(0);
    keyUp.store(0);
}
