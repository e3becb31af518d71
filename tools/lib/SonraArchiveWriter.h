#pragma once
// Writes the audio engine's archives: stored entries behind ZIP-style local headers (either
// signature, optional 12-byte descriptor), optionally followed by the appended index that ends
// in "ZET_" and its length L.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SonraArchiveWriter {
public:
    struct Entry {
        std::string name;
        std::vector<uint8_t> data;
        // The engine's own signature 0x05044C51 instead of the ZIP one.
        bool engineSignature = false;
        // Flag bit 3: the sizes follow in a descriptor; the header's own sizes are then zero.
        bool descriptor = false;
        uint16_t method = 0;
        std::vector<uint8_t> extra;
        // Lying sizes, written in place of the data's true size.
        std::optional<uint32_t> statedSize;
    };

    // The returned entry may be adjusted until the next Add.
    Entry& Add(const std::string& name, const std::vector<uint8_t>& data);
    Entry& Add(const std::string& name, const std::string& data);

    // The archive's bytes; with an index appended when asked, its L replaced when given.
    std::vector<uint8_t> Build(bool withIndex = false,
                               std::optional<uint32_t> trailerLength = std::nullopt) const;
    // The index data of the entries as Build placed them.
    std::vector<uint8_t> BuildIndex() const;

private:
    std::vector<Entry> entries;
};
