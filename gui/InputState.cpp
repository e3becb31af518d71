#include "gui/InputState.h"

namespace {

bool InRange(int32_t index) {
    return index >= 0 && index < InputState::KeyCount;
}

} // namespace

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
