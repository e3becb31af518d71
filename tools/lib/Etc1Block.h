#pragma once
// Encodes ETC1 blocks of one colour: the differential mode with the base colour and modifier
// that come nearest, every pixel using the same modifier.
#include "tools/lib/TextureWriting.h"

#include <array>
#include <cstdint>

constexpr size_t Etc1BlockBytes = 8;

std::array<uint8_t, Etc1BlockBytes> SolidEtc1Block(Rgba8 colour);
// The colour every pixel of such a block decodes to.
Rgba8 DecodeSolidEtc1Block(const std::array<uint8_t, Etc1BlockBytes>& block);
