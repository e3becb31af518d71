#include "online/platform/ZnRequestText.h"

#include <cstring>

namespace {
constexpr char Delimiter = '|';
// The user's id or account name: it identifies the player, so the log leaves it out too.
constexpr const char* UserKey = "u";
} // namespace

ZnRequestText::ZnRequestText(int id, uint32_t pgi) : functionId(id) {
    Add("f", id);
    Add("i", std::to_string(pgi));
}

void ZnRequestText::Append(const char* key, const char* value, bool secret) {
    const char* shown = value ? value : "";
    if (std::strchr(shown, Delimiter)) valid = false;
    for (std::string* target : {&text, &logged}) target->append(key).push_back(Delimiter);
    text.append(shown).push_back(Delimiter);
    if (!secret && std::strcmp(key, UserKey) != 0) logged.append(shown);
    logged.push_back(Delimiter);
}

ZnRequestText& ZnRequestText::Add(const char* key, const char* value) {
    Append(key, value, false);
    return *this;
}

ZnRequestText& ZnRequestText::AddSecret(const char* key, const char* value) {
    Append(key, value, true);
    return *this;
}

ZnRequestText& ZnRequestText::Add(const char* key, int value) {
    return Add(key, std::to_string(value));
}

ZnRequestText& ZnRequestText::DropClosing() {
    for (std::string* target : {&text, &logged})
        if (!target->empty() && target->back() == Delimiter) target->pop_back();
    return *this;
}
