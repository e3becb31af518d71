#pragma once
// The interface sprites by fixed index: each entry holds the sprite loaded from its name (with
// its full or low-resolution texture), or none when its file is missing or refused.
#include "engine/core/InstanceHolder.h"
#include "gui/GlesSprite.h"

#include <cstdint>
#include <string>
#include <vector>

class SpriteBank : public InstanceHolder<SpriteBank> {
public:
    static constexpr int32_t NameCount = 33;
    // Entry 0 is empty and entry 32 null; the start-up load covers entries 1 to 16.
    static const char* const Names[NameCount];

    // Frees every entry, makes n empty ones and loads [start, last); returns the number loaded.
    int32_t LoadSprites(const char* const* names, int32_t n, int32_t start, int32_t last, bool full,
                        bool useExceptions);
    // Empties [first, last); last < first means up to the count.
    void FreeSprites(int32_t first, int32_t last);
    SpriteBank() = default;
    ~SpriteBank();
    SpriteBank(const SpriteBank&) = delete;
    SpriteBank& operator=(const SpriteBank&) = delete;

    // Frees the GPU textures of an entry, keeping its frames.
    void ReleaseSpriteTextures(int32_t index);
    // Draws the pending quads of every loaded sprite.
    void FlushAll();
    // Loads one entry from its name in Names (growing the array to it when needed); its sprite
    // or null.
    GlesSprite* LoadEntry(int32_t index, bool fullTexture);
    // The entry's sprite, or null (empty entry or a sprite that did not load).
    GlesSprite* GetSprite(int32_t index) const;

    int32_t GetCount() const { return static_cast<int32_t>(entries.size()); }
    // Whether LoadSprites took the entry (its sprite may still be missing).
    bool IsLoaded(int32_t index) const;
    const std::string& GetEntryName(int32_t index) const;
    // Whether the entry takes its low-resolution texture.
    bool IsLowResolution(int32_t index) const;
    bool IsFull() const { return full; }

private:
    struct Entry {
        bool loaded = false;
        bool low = false;
        std::string name;
        GlesSprite* sprite = nullptr; // owned
    };
    static void Free(Entry& entry);
    static void LoadInto(Entry& entry);

    std::vector<Entry> entries;
    bool full = false;
};
