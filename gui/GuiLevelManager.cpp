/*
 * Reads a pack's numbered layouts into GuiLevel objects and hands them out by position. Load drops
 * the old set first, then parses each entry at the screen factor, which is worked out on first use
 * and kept across loads.
 */
#include "gui/GuiLevelManager.h"

#include "engine/core/DataPack.h"
#include "engine/core/Log.h"
#include "gui/SpriteBatch.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <cstdio>

bool GuiLevelManager::Load(const char* packageName) {
    Clear();
    package = packageName;
    DataPack pack;
    if (!pack.Open(packageName)) {
        LogPrintf("gui: no HUD pack %s", packageName);
        return false;
    }
    const int32_t entries = pack.GetEntryCount();
    // In a pack of three entries where only numbers 1 and 3 are layouts, number 3 gets index 1.
    for (int32_t i = 1; i <= entries; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, LevelNameFormat, i);
        MemLinkStream* entry = pack.OpenEntryByName(PooledString(name));
        if (!entry) continue;
        auto level = std::make_unique<GuiLevel>();
        // A damaged layout is still stored, so those after it keep their index.
        if (!level->Parse(*entry, GetScreenFactor())) LogPrintf("gui: layout %s is damaged", name);
        levels.push_back(std::move(level));
        pack.CloseEntry();
    }
    pack.Close();
    return true;
}

int32_t GuiLevelManager::GetScreenFactor() {
    if (screenFactor > 0) return screenFactor;
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    // Whole division: 1000 pixels give 2, while 300 give 0, which is raised to 1.
    screenFactor = viewport ? std::max(1, viewport->Width() / VirtualWidth) : 1;
    return screenFactor;
}

void GuiLevelManager::UpdateTweens() {
    for (const std::unique_ptr<GuiLevel>& level : levels) level->UpdateTweens();
}

GuiLevel* GuiLevelManager::GetLevel(int32_t index) const {
    return index >= 0 && index < GetLayoutCount() ? levels[index].get() : nullptr;
}
