#pragma once
// The process-wide pool of interned, case-insensitive texts behind PooledString. Each entry
// keeps the spelling it was first interned with (its identity) and every other spelling met
// later. The pool is reached from the game and the worker thread, so it takes a lock; share
// counts are atomic so handles can be copied and dropped without it.
//
// Entries are found by their case-folded hash and other spellings by their exact hash, so a
// name met in thousands of letter-case spellings costs no more to intern than one met once.
#include "engine/core/IntrusiveHashTable.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

class StringPool {
public:
    struct Interned {
        const char* canonical = nullptr;
        const char* spelling = nullptr;
        std::atomic<int32_t>* shareCount = nullptr;
        uint32_t length = 0;
    };

    static StringPool& Get();

    // Interns a text and takes one share of its entry; a null text gives an empty result.
    Interned Intern(const char* text);
    Interned Intern(std::string_view text);
    // Frees every entry that no handle refers to.
    void PurgeUnused();
    size_t EntryCount();

    // The case-folded hash that keys entries.
    static uint32_t Hash(std::string_view text);
    static bool EqualNoCase(std::string_view a, std::string_view b);

private:
    struct Entry;
    struct Spelling;

    StringPool();
    Entry* FindEntry(uint32_t hash, std::string_view text) const;
    const char* SpellingOf(Entry* entry, std::string_view text, uint32_t exactHash);
    void FreeEntry(Entry* entry);

    std::mutex lock;
    IntrusiveHashTable<Entry> entries;      // by case-folded hash
    IntrusiveHashTable<Spelling> spellings; // every entry's other spellings, by exact hash
};
