#pragma once
// The collision flags that stop the camera's obstacle sweep. Nothing stops it until level
// loading sets LevelCameraCollisionMask.
#include <cstdint>

inline constexpr uint32_t LevelCameraCollisionMask = 0x11FFF;
inline uint32_t cameraCollisionMask = 0;
