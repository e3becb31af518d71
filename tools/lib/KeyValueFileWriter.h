#pragma once
// Builds key-value table files byte by byte, independently of the engine's table class: every
// value type, the too-small size field of nested tables, any count, type and size a test needs
// to make a damaged file, and the one-byte scramble of the whole file.
#include "tools/lib/StreamWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KeyValueFileWriter {
public:
    void None(const std::string& key, const std::vector<uint8_t>& skipped = {});
    void Int(const std::string& key, int32_t value);
    void FourByte(const std::string& key, uint32_t value);
    void String(const std::string& key, const std::string& text);
    void Blob(const std::string& key, const std::vector<uint8_t>& bytes);
    void Table(const std::string& key, const KeyValueFileWriter& nested);
    // Any type byte, size field and payload, as given.
    void Raw(const std::string& key, uint8_t type, uint32_t size,
             const std::vector<uint8_t>& payload);
    // Writes this count instead of the number of entries.
    void SetCount(uint32_t count) { countOverride = count; }

    // The table block, unscrambled.
    std::vector<uint8_t> Block() const;
    // The size field a nested table of this content gets: 4 plus the payloads, keys excluded.
    uint32_t PayloadSize() const { return payloadSize; }
    // The file: the block with every byte XORed with the scramble byte.
    std::vector<uint8_t> File(uint8_t scramble) const;
    bool SaveFile(const std::string& path, uint8_t scramble) const;

    static std::vector<uint8_t> Scramble(std::vector<uint8_t> bytes, uint8_t scramble);

private:
    void Key(const std::string& key, uint8_t type, uint32_t size);

    StreamWriter entries;
    uint32_t count = 0;
    uint32_t payloadSize = 4;
    std::optional<uint32_t> countOverride;
};
