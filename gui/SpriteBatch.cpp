#include "gui/SpriteBatch.h"

namespace {

bool ready = false;

} // namespace

void InitSpriteBatch() {
    ready = true;
}

void ReleaseSpriteBatch() {
    ready = false;
}

bool IsSpriteBatchReady() {
    return ready;
}
