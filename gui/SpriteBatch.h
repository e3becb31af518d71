#pragma once
// The 2D quad buffers (5000 quads) and their material, shared by every sprite and text.
#include <cstdint>

constexpr int32_t SpriteBatchQuadCount = 5000;

void InitSpriteBatch();
void ReleaseSpriteBatch();
bool IsSpriteBatchReady();
