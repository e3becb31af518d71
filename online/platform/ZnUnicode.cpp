#include "online/platform/ZnUnicode.h"

#include <cstring>

namespace {

constexpr uint16_t OneByteLimit = 0x80;
constexpr uint16_t TwoByteLimit = 0x800;
constexpr int MaxLegacyContinuations = 5;

int EncodeUnit(uint16_t unit, uint8_t* out) {
    if (unit < OneByteLimit) {
        if (out) out[0] = static_cast<uint8_t>(unit);
        return 1;
    }
    if (unit < TwoByteLimit) {
        if (out) {
            out[0] = static_cast<uint8_t>(0xC0 | (unit >> 6));
            out[1] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        }
        return 2;
    }
    if (out) {
        out[0] = static_cast<uint8_t>(0xE0 | (unit >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
    }
    return 3;
}

uint16_t SignExtended(uint8_t byte) {
    return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(byte)));
}

} // namespace

int ConvertUnicodeToUTF8(uint8_t* destination, const uint16_t* units, int count) {
    if (!destination) return 0;
    int written = 0;
    for (int i = 0; units && i < count; ++i) written += EncodeUnit(units[i], destination + written);
    destination[written] = 0;
    return written;
}

int ConvertUTF8ToUnicode(uint16_t* destination, const uint8_t* bytes, int length) {
    if (!destination) return 0;
    int written = 0;
    int at = 0;
    while (bytes && at < length) {
        uint8_t lead = bytes[at];
        if (lead >= 0xE0) {
            if (at + 2 >= length) break;
            destination[written++] = static_cast<uint16_t>(
                ((lead & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) | (bytes[at + 2] & 0x3F));
            at += 3;
        } else if (lead >= 0xC0) {
            if (at + 1 >= length) break;
            destination[written++] =
                static_cast<uint16_t>(((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
            at += 2;
        } else {
            destination[written++] = SignExtended(lead);
            ++at;
        }
    }
    destination[written] = 0;
    return written;
}

int TranslateUnicode2Utf8(uint8_t** destination, const uint16_t* units, int count, bool allocate) {
    if (!destination || count < 0) return 0;
    size_t size = 3 * static_cast<size_t>(count) + 1;
    if (allocate) *destination = new uint8_t[size];
    if (!*destination) return 0;
    memset(*destination, 0, size);
    return ConvertUnicodeToUTF8(*destination, units, count);
}

int TranslateUtf82Unicode(uint16_t** destination, const uint8_t* bytes, int length, bool allocate) {
    if (!destination || length < 0) return 0;
    size_t size = static_cast<size_t>(length) + 1;
    if (allocate) *destination = new uint16_t[size];
    if (!*destination) return 0;
    memset(*destination, 0, size * sizeof(uint16_t));
    return ConvertUTF8ToUnicode(*destination, bytes, length);
}

uint16_t* UTF8ToUnicode_Old(uint16_t* destination, const uint8_t* bytes) {
    if (!destination || !bytes) return destination;
    uint16_t* out = destination;
    for (const uint8_t* at = bytes; *at;) {
        uint8_t lead = *at;
        int continuations = 0;
        for (uint8_t mask = 0x80; (lead & mask) && mask; mask >>= 1) ++continuations;
        // One leading one bit is a stray continuation byte; take it as a unit of its own.
        continuations = continuations >= 2 ? continuations - 1 : 0;
        if (continuations > MaxLegacyContinuations) {
            *out++ = SignExtended(lead);
            ++at;
            continue;
        }
        uint32_t value = continuations ? (lead & (0x7F >> (continuations + 1))) : lead;
        if (continuations == 0 && lead >= 0x80) value = SignExtended(lead);
        ++at;
        for (int i = 0; i < continuations && *at; ++i, ++at) value = (value << 6) | (*at & 0x3F);
        *out++ = static_cast<uint16_t>(value);
    }
    return destination;
}

int ConvertUnicodeToUTF8_Old(uint8_t* destination, const uint16_t* units) {
    int written = 0;
    for (const uint16_t* at = units; at && *at; ++at)
        written += EncodeUnit(*at, destination ? destination + written : nullptr);
    if (!destination) return written + 1;
    destination[written] = 0;
    return written;
}
