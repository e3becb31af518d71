#pragma once
// The process-wide pool of interned, case-insensitive texts behind PooledString. Each entry
// keeps the spelling it was first interned with (its identity) and every other spelling met
// later. The pool is reached from the game and the worker thread, so it takes a lock; share
// counts are atomic so handles can be copied and dropped without it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

class StringPool {
public:
    struct Entry {
        char* canonical = nullptr;
        std::atomic<int32_t> shareCount{0};
        std::vector<char*> otherSpellings;
    };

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

    static uint32_t Hash(std::string_view text);
    static bool EqualNoCase(std::string_view a, std::string_view b);

private:
    struct EntryHash {
        using is_transparent = void;
        size_t operator()(const Entry* e) const { return Hash(e->canonical); }
        size_t operator()(std::string_view s) const { return Hash(s); }
    };
    struct EntryEqual {
        using is_transparent = void;
        bool operator()(const Entry* a, const Entry* b) const {
            return EqualNoCase(a->canonical, b->canonical);
        }
        bool operator()(std::string_view a, const Entry* b) const {
            return EqualNoCase(a, b->canonical);
        }
        bool operator()(const Entry* a, std::string_view b) const {
            return EqualNoCase(a->canonical, b);
        }
    };

    StringPool();
    static void FreeEntry(Entry* entry);

    std::mutex lock;
    std::unordered_set<Entry*, EntryHash, EntryEqual> entries;
};
