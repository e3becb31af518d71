/*
 * Appends values to one growing byte vector, low byte first by shifting, so the result does not
 * depend on the host's byte order, and saves such vectors to files.
 */
#include "tools/lib/StreamWriter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

void StreamWriter::U16(uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void StreamWriter::U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

void StreamWriter::F32(float value) {
    uint32_t bits;
    // Copying the bits avoids the undefined behaviour of reading a float through an integer
    // pointer.
    memcpy(&bits, &value, 4);
    U32(bits);
}

void StreamWriter::String(std::string_view text) {
    // Checked before anything is written, so a refused text leaves the stream unchanged.
    if (text.size() > 0xFFFF) throw std::length_error("stream string longer than 65535 bytes");
    U16(uint16_t(text.size()));
    Bytes(text.data(), text.size());
}

void StreamWriter::Bytes(const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + length);
}

void StreamWriter::PatchU32(size_t offset, uint32_t value) {
    if (offset + 4 > bytes.size()) throw std::out_of_range("patch past the written bytes");
    for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

bool StreamWriter::SaveFile(const std::string& path) const {
    return SaveBytes(path, bytes);
}

bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    // An empty vector may have a null data pointer, so fwrite is skipped; the file is still
    // created.
    const bool written =
        bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a failed write; it also reports errors in
    // flushing buffered bytes.
    return fclose(file) == 0 && written;
}

void SaveBytesOrThrow(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!SaveBytes(path, bytes)) throw std::runtime_error("cannot write " + path);
}
