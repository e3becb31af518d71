#pragma once
// Builds the pricing cache file: a key byte, then the reply's type id, the text length and the
// text, each byte XORed with the key (0 leaves them plain). The length can be given apart from
// the text, to make cut or lying files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PricingCacheFile {
    static constexpr int32_t XmlReply = 1;

    uint8_t key = 0;
    int32_t typeId = XmlReply;
    std::string text;
    // The length field when it should differ from the text's size.
    std::optional<int32_t> length;

    std::vector<uint8_t> Bytes() const;
};
