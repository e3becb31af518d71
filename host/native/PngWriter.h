#pragma once
// Writes RGBA pixels (top row first) as a PNG file.
#include <cstdint>
#include <string>

bool WritePngRgba(const std::string& path, int width, int height, const uint8_t* rgba);
