#include "online/platform/SSEncDec.h"

#include <cstring>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(sizeof(Alphabet) == SSEncDecAlphabetSize + 1);
constexpr int GroupBits = 6;
constexpr int GroupMask = 0x3F;
constexpr int BytesPerBlock = 3;
constexpr int GroupsPerBlock = 4;

struct KeyTable {
    int8_t values[256] = {};
    constexpr KeyTable() {
        for (int i = 0; i < SSEncDecAlphabetSize; ++i)
            values[static_cast<uint8_t>(Alphabet[i])] = static_cast<int8_t>(i);
    }
};
constexpr KeyTable Keys;

int EncodedLength(int length) {
    if (length <= 0) return 0;
    int groups = (8 * length + GroupBits - 1) / GroupBits;
    // A whole number of 3-byte blocks carries one more character, the one for value 0.
    return groups + (length % 3 == 0 ? 1 : 0);
}

} // namespace

char SSEncDec_GetCharFromKeyByIndex(int value) {
    return Alphabet[value & GroupMask];
}

int SSEncDec_GetKeyFromChar(char character) {
    return Keys.values[static_cast<uint8_t>(character)];
}

char* SSEncDec_ByteArray2Blob(const uint8_t* bytes, int length) {
    if (!bytes || length < 0) length = 0;
    size_t room = length > 0 ? 8 * static_cast<size_t>(length) / GroupBits + 3 : 2;
    char* blob = new char[room]();
    int characters = EncodedLength(length);
    // Whole 3-byte blocks are four groups each; the rest goes bit by bit.
    int blocks = length / BytesPerBlock;
    for (int block = 0; block < blocks; ++block) {
        const uint8_t* in = bytes + BytesPerBlock * block;
        uint32_t bits = in[0] | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16;
        for (int g = 0; g < GroupsPerBlock; ++g)
            blob[GroupsPerBlock * block + g] = Alphabet[(bits >> (GroupBits * g)) & GroupMask];
    }
    for (int group = GroupsPerBlock * blocks; group < characters; ++group) {
        int value = 0;
        for (int bit = 0; bit < GroupBits; ++bit) {
            int position = group * GroupBits + bit;
            int byte = position / 8;
            if (byte < length && (bytes[byte] >> (position % 8)) & 1) value |= 1 << bit;
        }
        blob[group] = SSEncDec_GetCharFromKeyByIndex(value);
    }
    return blob;
}

char* SSEncDec_String2Blob(const char* text) {
    return SSEncDec_ByteArray2Blob(reinterpret_cast<const uint8_t*>(text ? text : ""),
                                   text ? static_cast<int>(strlen(text)) : 0);
}

int SSEncDec_Blob2ByteArray(uint8_t** bytes, const char* blob) {
    if (!bytes) return 0;
    size_t characters = blob ? strlen(blob) : 0;
    size_t length = GroupBits * characters / 8;
    uint8_t* out = new uint8_t[length + 1]();
    size_t blocks = length / BytesPerBlock;
    for (size_t block = 0; block < blocks; ++block) {
        const char* in = blob + GroupsPerBlock * block;
        uint32_t bits = 0;
        for (int g = 0; g < GroupsPerBlock; ++g)
            bits |= static_cast<uint32_t>(SSEncDec_GetKeyFromChar(in[g])) << (GroupBits * g);
        out[BytesPerBlock * block] = static_cast<uint8_t>(bits);
        out[BytesPerBlock * block + 1] = static_cast<uint8_t>(bits >> 8);
        out[BytesPerBlock * block + 2] = static_cast<uint8_t>(bits >> 16);
    }
    for (size_t c = GroupsPerBlock * blocks; c < characters; ++c) {
        int value = SSEncDec_GetKeyFromChar(blob[c]);
        for (int bit = 0; bit < GroupBits; ++bit) {
            size_t position = c * GroupBits + bit;
            size_t byte = position / 8;
            // Bits beyond the last whole byte are padding.
            if (byte < length && (value >> bit) & 1) out[byte] |= 1 << (position % 8);
        }
    }
    *bytes = out;
    return static_cast<int>(length);
}

char* SSEncDec_Blob2String(const char* blob) {
    uint8_t* bytes = nullptr;
    SSEncDec_Blob2ByteArray(&bytes, blob);
    return reinterpret_cast<char*>(bytes);
}
