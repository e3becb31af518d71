#include "online/platform/ZnApi.h"

#include "platform/Clock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int MinBase = 2;
constexpr int MaxBase = 36;
constexpr int IpParts = 4;
constexpr int IpPartMaxChars = 15;

std::atomic<bool> randomSeeded{false};

} // namespace

int ZN_API_STRLEN(const char* text) {
    return text ? static_cast<int>(strlen(text)) : 0;
}
char* ZN_API_STRCPY(char* destination, const char* source) {
    return strcpy(destination, source);
}
char* ZN_API_STRNCPY(char* destination, const char* source, int count) {
    return strncpy(destination, source, count < 0 ? 0 : static_cast<size_t>(count));
}
char* ZN_API_STRCAT(char* destination, const char* source) {
    return strcat(destination, source);
}
int ZN_API_STRCMP(const char* a, const char* b) {
    return strcmp(a, b);
}
int ZN_API_STRNCMP(const char* a, const char* b, int count) {
    return strncmp(a, b, count < 0 ? 0 : static_cast<size_t>(count));
}
int ZN_API_STRCASECMP(const char* a, const char* b) {
    return strcasecmp(a, b);
}
const char* ZN_API_STRSTR(const char* text, const char* pattern) {
    return strstr(text, pattern);
}

const char* ZN_API_STRCHR(const char* text, int character, int mode) {
    return mode == ZnStrchrFirst ? strchr(text, character) : strrchr(text, character);
}

void* ZN_API_MEMCPY(void* destination, const void* source, int length) {
    if (length > 0) memcpy(destination, source, static_cast<size_t>(length));
    return destination;
}

void* ZN_API_MEMSET(void* buffer, int value, int length) {
    if (length > 0) memset(buffer, value, static_cast<size_t>(length));
    return buffer;
}

void* ZN_API_MALLOC(int size) {
    return size < 0 ? nullptr : malloc(static_cast<size_t>(size));
}
void ZN_API_FREE(void* pointer) {
    free(pointer);
}

char* ZN_API_STRNEW(const char* text) {
    if (!text) return nullptr;
    size_t length = strlen(text);
    char* copy = new char[length + 1]();
    memcpy(copy, text, length);
    return copy;
}

int ZN_API_ATOI(const char* text) {
    return text ? atoi(text) : 0;
}
double ZN_API_ATOF(const char* text) {
    return text ? strtod(text, nullptr) : 0.0;
}

char* ZN_API_FTOA(float value, char* buffer, int capacity) {
    if (buffer && capacity > 0) snprintf(buffer, static_cast<size_t>(capacity), "%f", value);
    return buffer;
}

char* ZN_API_ITOA(int value, char* buffer, int base) {
    if (!buffer) return buffer;
    buffer[0] = '\0';
    if (base < MinBase || base > MaxBase) return buffer;
    int at = 0;
    // The magnitude in 64 bits, so INT_MIN converts too.
    int64_t magnitude = value;
    if (magnitude < 0) {
        buffer[at++] = '-';
        magnitude = -magnitude;
    }
    int first = at;
    do {
        buffer[at++] = Digits[magnitude % base];
        magnitude /= base;
    } while (magnitude > 0);
    buffer[at] = '\0';
    for (int low = first, high = at - 1; low < high; ++low, --high) {
        char swap = buffer[low];
        buffer[low] = buffer[high];
        buffer[high] = swap;
    }
    return buffer;
}

char* ZN_API_TOLOWER(char* source, char* destination) {
    if (!source || !destination) return source;
    size_t at = 0;
    for (; source[at]; ++at) {
        char c = source[at];
        destination[at] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    destination[at] = '\0';
    return source;
}

char* ZN_API_STRTRIM(char* text) {
    if (!text) return text;
    size_t blanks = 0;
    while (text[blanks] == ' ') ++blanks;
    if (blanks > 0) memmove(text, text + blanks, strlen(text + blanks) + 1);
    return text;
}

const char* ZN_API_STRCHRFIND(const char* text, char character, int n) {
    if (!text) return nullptr;
    const char* at = text;
    for (int found = 0; found < n; ++found) {
        at = strchr(at, character);
        if (!at || character == '\0') return nullptr;
        ++at;
    }
    return at;
}

const char* ZN_API_GetNationality(const char* text) {
    return text;
}

int64_t ZN_API_GET_TIME() {
    WallTime now = ReadWallClock();
    return int64_t{now.seconds} * 1000 + now.microseconds / 1000;
}

int ZN_API_GET_RANDOM(const char* text) {
    if (!randomSeeded.exchange(true)) srand48(static_cast<long>(ReadWallClock().seconds));
    int value = static_cast<int>(lrand48());
    if (text) {
        for (const char* at = text; *at; ++at) value += static_cast<signed char>(*at);
    }
    return value;
}

char* ZN_API_IP_INT2STR(uint32_t address, char* buffer) {
    if (!buffer) return buffer;
    snprintf(buffer, ZnIpTextCapacity, "%d.%d.%d.%d", address & 0xFF, (address >> 8) & 0xFF,
             (address >> 16) & 0xFF, (address >> 24) & 0xFF);
    return buffer;
}

uint32_t ZN_API_IP_STR2INT(const char* text) {
    if (!text) return 0;
    uint32_t address = 0;
    const char* at = text;
    for (int part = 0; part < IpParts; ++part) {
        const char* dot = strchr(at, '.');
        size_t length = dot ? static_cast<size_t>(dot - at) : strlen(at);
        char digits[IpPartMaxChars + 1] = {};
        memcpy(digits, at, length < IpPartMaxChars ? length : IpPartMaxChars);
        address |= (static_cast<uint32_t>(atoi(digits)) & 0xFF) << (8 * part);
        if (!dot) break;
        at = dot + 1;
    }
    return address;
}
