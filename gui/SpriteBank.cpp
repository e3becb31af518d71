/*
 * Keeps an array of owned sprites that callers reach by index. LoadSprites rebuilds the whole
 * array from a list of names, while LoadEntry replaces a single entry from the built-in table;
 * both fill the entry's name and resolution first and then let LoadInto read the files. The
 * getters check the index against the current array, so an index beyond it gives null, false or an
 * empty name.
 */
#include "gui/SpriteBank.h"

const char* const SpriteBank::Names[SpriteBank::NameCount] = {
    "",
    "ui_controls",
    "ui_menus",
    "splash",
    "loading",
    "ui_menus_2",
    "ui_menus_bg",
    "ui_menus_bg2",
    "ui_minigames",
    "ui_minigames_bg",
    "shop_icons",
    "shop_icons_2",
    "ui_tutorial",
    "ui_tutorial2",
    "ui_tutorial3",
    "achievements",
    "font_levelup",
    "a04_minimap",
    "a04_ranchdungeon_minimap",
    "a04_ranchdungeon_minimap_01",
    "a04_ranchdungeon_minimap_02",
    "a05_minimap",
    "a06_minimap",
    "a06_cementerydungeon_minimap",
    "a06_cementerydungeon_minimap_01",
    "a06_cementerydungeon_minimap_02",
    "a06_cementerydungeon_minimap_03",
    "a06_cementerydungeon_minimap_04",
    "a06_cementerydungeon_minimap_05",
    "a06_cementerydungeon_minimap_06",
    "a06_cementerydungeon_minimap_07",
    "a06_ponddungeon_minimap",
    nullptr,
};

namespace {

// Goes by position, not by name: 5 to 7 are ui_menus_2, ui_menus_bg and ui_menus_bg2 in Names, so
// reordering the table means changing this test.
bool IsLowResolutionException(int32_t index) {
    return index == 5 || index == 6 || index == 7;
}

} // namespace

SpriteBank::~SpriteBank() {
    FreeSprites(0, -1);
}

void SpriteBank::Free(Entry& entry) {
    delete entry.sprite;
    entry = Entry();
}

int32_t SpriteBank::LoadSprites(const char* const* names, int32_t n, int32_t start, int32_t last,
                                bool fullResolution, bool useExceptions) {
    // Must come before assign, which overwrites the raw sprite pointers without deleting them.
    FreeSprites(0, -1);
    entries.assign(n > 0 ? static_cast<size_t>(n) : 0, Entry());
    full = fullResolution;
    if (start < 0 || start >= last) return 0;
    int32_t loaded = 0;
    for (int32_t i = start; i < last && i < n; ++i) {
        Entry& entry = entries[i];
        entry.loaded = true;
        entry.name = names && names[i] ? names[i] : "";
        entry.low = useExceptions && IsLowResolutionException(i) ? true : !fullResolution;
        LoadInto(entry);
        // Counts entries taken, not sprites loaded: an entry with an empty name or a failed file
        // still adds one.
        ++loaded;
    }
    return loaded;
}

void SpriteBank::LoadInto(Entry& entry) {
    // The full .bsprite always; the texture by resolution.
    if (!entry.name.empty() && LoadSpriteFile(&entry.sprite, entry.name.c_str(), true))
        LoadSpriteTexture(&entry.sprite, entry.name.c_str(), !entry.low);
}

GlesSprite* SpriteBank::LoadEntry(int32_t index, bool fullTexture) {
    if (index < 0 || index >= NameCount || !Names[index]) return nullptr;
    // Growing may move the entries, so the reference is taken only afterwards. The sprites stay
    // where they are, since only their pointers move.
    if (index >= GetCount()) entries.resize(size_t(index) + 1);
    Entry& entry = entries[index];
    // Any pointer to this entry's former sprite is invalid from here on.
    delete entry.sprite;
    entry = Entry();
    entry.loaded = true;
    entry.name = Names[index];
    entry.low = !fullTexture;
    LoadInto(entry);
    return entry.sprite;
}

void SpriteBank::FreeSprites(int32_t first, int32_t last) {
    int32_t count = GetCount();
    // A range such as (0, -1) becomes the whole array. Entries are emptied in place, so GetCount
    // stays the same.
    if (last < first || last > count) last = count;
    for (int32_t i = first < 0 ? 0 : first; i < last; ++i) Free(entries[i]);
}

void SpriteBank::FlushAll() {
    for (Entry& entry : entries)
        if (entry.sprite) entry.sprite->Flush();
}

void SpriteBank::ReleaseSpriteTextures(int32_t index) {
    // The leading :: picks the global function; without it the name would find this method.
    if (index >= 0 && index < GetCount()) ::ReleaseSpriteTextures(&entries[index].sprite);
}

GlesSprite* SpriteBank::GetSprite(int32_t index) const {
    return index >= 0 && index < GetCount() ? entries[index].sprite : nullptr;
}

bool SpriteBank::IsLoaded(int32_t index) const {
    return index >= 0 && index < GetCount() && entries[index].loaded;
}

const std::string& SpriteBank::GetEntryName(int32_t index) const {
    // Static because a reference is returned and must outlive the call.
    static const std::string empty;
    return index >= 0 && index < GetCount() ? entries[index].name : empty;
}

bool SpriteBank::IsLowResolution(int32_t index) const {
    return index >= 0 && index < GetCount() && entries[index].low;
}
