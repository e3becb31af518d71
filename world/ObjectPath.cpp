/*
 * Splits text into pooled names and compares paths by a cached hash first, then by their names.
 * Whatever changes a path resets the hash to 0.
 */
#include "world/ObjectPath.h"

namespace {

// Stands for a name without text in the hash, so that it still moves the sum.
const char NoText = 0;

} // namespace

void ObjectPath::Parse(std::string_view text) {
    Clear();
    size_t start = text.find_first_not_of(" \t");
    // For " /a//b" start is 1, so the blank and slash go and the names are a and b. Without a
    // leading slash the blanks stay in the first name.
    if (start != std::string_view::npos && text[start] == '/') {
        rooted = true;
        text.remove_prefix(start + 1);
    }
    while (!text.empty()) {
        size_t slash = text.find('/');
        std::string_view name = text.substr(0, slash);
        if (!name.empty())
            names.push_back(PooledString::FromRange(name.data(), name.data() + name.size()));
        if (slash == std::string_view::npos) break;
        text.remove_prefix(slash + 1);
    }
}

void ObjectPath::Push(const PooledString& name) {
    names.push_back(name);
    hash = 0;
}

void ObjectPath::Truncate(size_t count) {
    if (count < names.size()) names.resize(count);
    hash = 0;
}

void ObjectPath::Clear() {
    names.clear();
    rooted = false;
    hash = 0;
}

void ObjectPath::SetRooted(bool on) {
    rooted = on;
    hash = 0;
}

uint32_t ObjectPath::GetHash() const {
    if (hash != 0) return hash;
    uint32_t sum = rooted ? 10u : 5000u;
    for (const PooledString& name : names) {
        const char* text = name.Canonical() ? name.Canonical() : &NoText;
        sum += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
    }
    // 0 means not computed, so a sum of 0 is kept as 1.
    hash = sum != 0 ? sum : 1u;
    return hash;
}

bool ObjectPath::operator==(const ObjectPath& other) const {
    // The sum ignores order: a/b and b/a share a hash, and the names decide.
    if (GetHash() != other.GetHash() || rooted != other.rooted) return false;
    return names == other.names;
}
