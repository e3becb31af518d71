#pragma once
// Builds the bytes of a file in the engine's stream form: little-endian integers and floats, and
// strings as a 16-bit length followed by the bytes. Every format writer of the tools builds on it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StreamWriter {
public:
    void U8(uint8_t value) { bytes.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void S16(int16_t value) { U16(uint16_t(value)); }
    void S32(int32_t value) { U32(uint32_t(value)); }
    void F32(float value);
    // A 16-bit length and the bytes; a text longer than 65535 bytes is a caller's error and
    // throws std::length_error.
    void String(std::string_view text);
    void Bytes(const void* data, size_t length);
    // Overwrites 4 bytes written earlier (offset tables filled in after the data).
    void PatchU32(size_t offset, uint32_t value);

    size_t Size() const { return bytes.size(); }
    const std::vector<uint8_t>& Data() const { return bytes; }
    std::vector<uint8_t>& Data() { return bytes; }

    // Writes the bytes to a file; false when the file cannot be written.
    bool SaveFile(const std::string& path) const;

private:
    std::vector<uint8_t> bytes;
};

// Writes bytes to a file; false when the file cannot be written.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// SaveBytes for the content tools: throws std::runtime_error("cannot write <path>").
void SaveBytesOrThrow(const std::string& path, const std::vector<uint8_t>& bytes);
