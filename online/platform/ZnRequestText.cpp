#include "online/platform/ZnRequestText.h"

#include <cstring>

namespace {
constexpr char Delimiter = '|';
}

ZnRequestText::ZnRequestText(int id, uint32_t pgi) : functionId(id) {
    Add("f", id);
    Add("i", std::to_string(pgi));
}

ZnRequestText& ZnRequestText::Add(const char* key, const char* value) {
    const char* shown = value ? value : "";
    if (std::strchr(shown, Delimiter)) valid = false;
    text.append(key).push_back(Delimiter);
    text.append(shown).push_back(Delimiter);
    return *this;
}

ZnRequestText& ZnRequestText::Add(const char* key, int value) {
    return Add(key, std::to_string(value));
}
