#include "engine/core/StringPool.h"

#include "engine/core/NoCaseText.h"

#include <cstring>
#include <new>

// One allocation each: the header, then the text and its terminator.
struct StringPool::Entry {
    Entry* chainNext = nullptr;
    uint32_t hash; // case-folded
    uint32_t length;
    std::atomic<int32_t> shareCount{1};
    Spelling* spellings = nullptr; // the other spellings, newest first

    std::string_view Text() const { return {Chars(), length}; }
    const char* Chars() const { return reinterpret_cast<const char*>(this + 1); }
};

struct StringPool::Spelling {
    Spelling* chainNext = nullptr;
    uint32_t hash; // exact
    uint32_t length;
    const Entry* owner;
    Spelling* nextOfEntry;

    std::string_view Text() const { return {Chars(), length}; }
    const char* Chars() const { return reinterpret_cast<const char*>(this + 1); }
};

namespace {

// Places a node followed by a copy of the text in one block.
template <class Node>
Node* NewWithText(std::string_view text) {
    Node* node = new (::operator new(sizeof(Node) + text.size() + 1)) Node;
    char* chars = reinterpret_cast<char*>(node + 1);
    if (!text.empty()) memcpy(chars, text.data(), text.size());
    chars[text.size()] = 0;
    node->length = uint32_t(text.size());
    return node;
}

template <class Node>
void DeleteWithText(Node* node) {
    node->~Node();
    ::operator delete(node);
}

} // namespace

StringPool& StringPool::Get() {
    // Never destroyed: handles in static objects may outlive any exit-time teardown.
    static StringPool* pool = new StringPool;
    return *pool;
}

StringPool::StringPool() {
    // The empty text holds a share that belongs to no handle, so it is never purged.
    Entry* empty = NewWithText<Entry>("");
    empty->hash = Hash("");
    entries.Insert(empty);
}

void StringPool::FreeEntry(Entry* entry) {
    for (Spelling* spelling = entry->spellings; spelling;) {
        Spelling* next = spelling->nextOfEntry;
        spellings.Remove(spelling);
        DeleteWithText(spelling);
        spelling = next;
    }
    DeleteWithText(entry);
}

uint32_t StringPool::Hash(std::string_view text) {
    return NoCaseHash(text);
}

bool StringPool::EqualNoCase(std::string_view a, std::string_view b) {
    return ::EqualNoCase(a, b);
}

StringPool::Entry* StringPool::FindEntry(uint32_t hash, std::string_view text) const {
    return entries.Find(hash, [text](const Entry* e) { return ::EqualNoCase(e->Text(), text); });
}

// The entry's stored spelling that matches the text byte for byte, added when it is new.
const char* StringPool::SpellingOf(Entry* entry, std::string_view text, uint32_t hash) {
    if (entry->Text() == text) return entry->Chars();
    const Spelling* known = spellings.Find(
        hash, [entry, text](const Spelling* s) { return s->owner == entry && s->Text() == text; });
    if (known) return known->Chars();
    Spelling* spelling = NewWithText<Spelling>(text);
    spelling->hash = hash;
    spelling->owner = entry;
    spelling->nextOfEntry = entry->spellings;
    entry->spellings = spelling;
    spellings.Insert(spelling);
    return spelling->Chars();
}

StringPool::Interned StringPool::Intern(const char* text) {
    if (!text) return {};
    return Intern(std::string_view(text));
}

StringPool::Interned StringPool::Intern(std::string_view text) {
    const TextHashes hashes = HashText(text); // outside the lock
    std::lock_guard<std::mutex> guard(lock);
    Interned result;
    result.length = uint32_t(text.size());
    Entry* entry = FindEntry(hashes.folded, text);
    if (!entry) {
        entry = NewWithText<Entry>(text);
        entry->hash = hashes.folded;
        entries.Insert(entry);
        result.spelling = entry->Chars();
    } else {
        entry->shareCount.fetch_add(1, std::memory_order_relaxed);
        result.spelling = SpellingOf(entry, text, hashes.exact);
    }
    result.canonical = entry->Chars();
    result.shareCount = &entry->shareCount;
    return result;
}

void StringPool::PurgeUnused() {
    std::lock_guard<std::mutex> guard(lock);
    entries.RemoveIf(
        [](const Entry* e) { return e->shareCount.load(std::memory_order_acquire) <= 0; },
        [this](Entry* e) { FreeEntry(e); });
}

size_t StringPool::EntryCount() {
    std::lock_guard<std::mutex> guard(lock);
    return entries.Size();
}
