#pragma once
// The game's texture filtering quality: the filter mode that new material sampler bindings take.
// 0 nearest, 17 bilinear, any other value trilinear. No anisotropic parameter is ever sent to
// OpenGL: levels 2..16 only select trilinear filtering where anisotropy is supported.
#include <cstdint>

extern int32_t defaultFilterMode; // 17 at start

// Levels outside 2..16 are stored as they are. Without anisotropy support a level in 2..16
// warns on the standard output and stores 17; with it, the level is halved until the renderer's
// maximum allows it.
void SetAnisotropicLevel(unsigned level);
