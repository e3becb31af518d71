#include "engine/core/StringPool.h"

#include <cstdlib>
#include <cstring>

namespace {

char* CopyText(std::string_view text) {
    char* copy = static_cast<char*>(malloc(text.size() + 1));
    memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

inline unsigned char Upper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

} // namespace

StringPool& StringPool::Get() {
    // Never destroyed: handles in static objects may outlive any exit-time teardown.
    static StringPool* pool = new StringPool;
    return *pool;
}

StringPool::StringPool() : entries(11) {
    // The empty text holds a share that belongs to no handle, so it is never purged.
    Entry* empty = new Entry;
    empty->canonical = CopyText("");
    empty->shareCount = 1;
    entries.insert(empty);
}

void StringPool::FreeEntry(Entry* entry) {
    for (char* spelling : entry->otherSpellings) free(spelling);
    free(entry->canonical);
    delete entry;
}

uint32_t StringPool::Hash(std::string_view text) {
    uint32_t h = 0;
    for (unsigned char c : text) h = h * 37 + Upper(c);
    return h;
}

bool StringPool::EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(static_cast<unsigned char>(a[i])) != Upper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

StringPool::Interned StringPool::Intern(const char* text) {
    if (!text) return {};
    return Intern(std::string_view(text));
}

StringPool::Interned StringPool::Intern(std::string_view text) {
    std::lock_guard<std::mutex> guard(lock);
    Interned result;
    result.length = uint32_t(text.size());
    auto found = entries.find(text);
    Entry* entry;
    if (found == entries.end()) {
        entry = new Entry;
        entry->canonical = CopyText(text);
        entry->shareCount = 1;
        entries.insert(entry);
        result.spelling = entry->canonical;
    } else {
        entry = *found;
        entry->shareCount.fetch_add(1, std::memory_order_relaxed);
        if (std::string_view(entry->canonical) == text) {
            result.spelling = entry->canonical;
        } else {
            for (char* spelling : entry->otherSpellings) {
                if (std::string_view(spelling) == text) {
                    result.spelling = spelling;
                    break;
                }
            }
            if (!result.spelling) {
                entry->otherSpellings.push_back(CopyText(text));
                result.spelling = entry->otherSpellings.back();
            }
        }
    }
    result.canonical = entry->canonical;
    result.shareCount = &entry->shareCount;
    return result;
}

void StringPool::PurgeUnused() {
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = entries.begin(); it != entries.end();) {
        Entry* entry = *it;
        if (entry->shareCount.load(std::memory_order_acquire) <= 0) {
            it = entries.erase(it);
            FreeEntry(entry);
        } else {
            ++it;
        }
    }
}

size_t StringPool::EntryCount() {
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}
