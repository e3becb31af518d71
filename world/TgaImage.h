#pragma once
// The uncompressed true-colour TGA images that ambient maps are stored as: 24 or 32 bits per
// texel, rows stored bottom first. The image id field is skipped by its length; colour-mapped
// and run-length images, sizes of 0 and other depths are refused. The origin bit of the
// descriptor is not read: every file is taken to store its bottom row first.
#include <cstdint>
#include <memory>

class DataReader;

struct TgaImage {
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t bytesPerTexel = 0; // 3 or 4
    // Rows top to bottom; the bytes of each texel as the file stores them (blue, green, red,
    // then alpha for 4).
    std::unique_ptr<uint8_t[]> texels;
};

// Reads the image from the reader's position; false (with the reader's log line, which names
// the image by what, and no texels in out) when the file is not such an image or is shorter
// than its header says.
bool ReadTgaImage(DataReader& reader, const char* what, TgaImage& out);
