#include "online/platform/ZnFields.h"

#include <cstring>

namespace {

struct FieldSpan {
    int offset = 0;
    int length = 0;
};

// Walks the text once; the characters met while exactly n delimiters have been passed.
bool FindField(const char* text, int n, char delimiter, FieldSpan& span) {
    if (!text || n < 0) return false;
    int passed = 0;
    int at = 0;
    while (text[at] && passed < n) {
        if (text[at] == delimiter) ++passed;
        ++at;
    }
    if (passed < n) return false;
    span.offset = at;
    while (text[at] && text[at] != delimiter) ++at;
    span.length = at - span.offset;
    return span.length > 0;
}

int CopyField(const char* text, char* destination, int capacity, int n, char delimiter) {
    if (!destination || capacity <= 0) return ZnNoField;
    destination[0] = '\0';
    FieldSpan span;
    if (!FindField(text, n, delimiter, span)) return ZnNoField;
    int copied = span.length < capacity - 1 ? span.length : capacity - 1;
    memcpy(destination, text + span.offset, static_cast<size_t>(copied));
    destination[copied] = '\0';
    return span.offset;
}

} // namespace

int getValue(const char* text, char* destination, int capacity, int n, char delimiter) {
    CopyField(text, destination, capacity, n, delimiter);
    return 0;
}

int ZN_API_PARSE_DATA(const char* text, char* destination, int capacity, int n, char delimiter) {
    return CopyField(text, destination, capacity, n, delimiter);
}

int ZN_API_PARSE_DATA_NEW(const char* text, char** result, int n, char delimiter) {
    if (!result) return ZnNoField;
    FieldSpan span;
    if (!FindField(text, n, delimiter, span)) {
        *result = new char[1]();
        return ZnNoField;
    }
    *result = new char[static_cast<size_t>(span.length) + 1]();
    memcpy(*result, text + span.offset, static_cast<size_t>(span.length));
    return span.offset;
}
