#pragma once
// Every text the game shows, for the chosen language, from the data pack "texts". A text is
// found by its 16-bit index (page << 10 | slot) or by its id name, which is hashed with
// MurmurHash3 into the index map. The table also formats numbers with the marks of a language.
#include "engine/core/InstanceHolder.h"
#include "engine/core/PooledString.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class DataReader;

class TextTable : public InstanceHolder<TextTable> {
public:
    // Languages in pack order: en fr de it es pt ja zh-Hans ko ru.
    static constexpr int LanguageCount = 10;
    static constexpr uint32_t MaxTextsPerPage = 1024;
    static constexpr uint32_t MaxPages = 64;
    static constexpr uint32_t IdSeed = 0xB0F57EE3u;

    explicit TextTable(bool keepNames = false);
    virtual ~TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    // Replaces everything with the pack's pages of the language (language 0 when out of
    // range). A missing or malformed pack gives false and an empty table.
    bool Load(int language);

    const char* GetText(int index) const;
    const char* GetTextByName(const PooledString& name) const;
    int GetIndexByName(const PooledString& name) const;
    // A copy from MemAllocRaw, terminator included, that the caller frees with MemFree.
    char* CopyText(int index) const;
    const PooledString& GetIdName(int i) const;

    // Into the shared FormatString buffer: valid until that buffer's next use.
    static const char* FormatNumber(float value, int language, const char* groupMark,
                                    bool digitwise);
    const char* FormatNumberLocal(float value, bool digitwise) const;

    int GetLanguage() const { return language; }
    int GetLanguageCount() const { return languageCount; }
    int GetPageCount() const { return pageCount; }
    int GetTextCount() const { return textCount; }
    const PooledString& GetPackName() const { return packName; }
    // The pack file opened by Load; "texts" unless a test or tool points it elsewhere.
    void SetPackName(const PooledString& name) { packName = name; }

    static uint32_t HashId(const char* name, uint32_t length);

private:
    struct Page {
        uint32_t count = 0;
        uint32_t* ends = nullptr; // count + 1 values, ends[0] = 0
        char* bytes = nullptr;    // ends[count] bytes plus a forced terminator
    };

    void Release();
    bool ReadPage(DataReader& in, std::vector<bool>& seen);

    PooledString packName;
    int language = 0;
    int languageCount = 0;
    int pageCount = 0;
    int textCount = 0;
    std::vector<Page> pages;
    std::vector<PooledString> idNames;
    std::unordered_map<uint32_t, uint16_t> ids;
    bool keepNames;
};
