#pragma once
// The engine's allocation entries: blocks the engine and its codec libraries share.
#include <cstddef>

void* SonraAlloc(size_t bytes);
void SonraFree(void* block);
