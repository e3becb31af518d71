#pragma once
// The "interface" pack of a menu benchmark: the given layouts by level index, an entry that
// counts as missing for every other index; and the menus loaded from it in its folder.
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MenuTable.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

inline void LoadMenusFromPack(const std::string& folder,
                              const std::map<int32_t, std::vector<uint8_t>>& layouts,
                              InterfaceManager& menus) {
    DataPackWriter pack;
    for (int32_t index = 0; index < InterfaceManager::LevelFileCount; ++index) {
        char name[64];
        std::snprintf(name, sizeof name, InterfaceManager::LevelNameFormat, index + 1);
        LayoutWriter placeholder;
        placeholder.Add(InterfaceLevel::SkippedRecord, 0, 0);
        const auto layout = layouts.find(index);
        pack.Add(name, layout != layouts.end() ? layout->second : placeholder.Build());
    }
    pack.Save(folder + "/" + InterfaceManager::PackName);
    char previous[PATH_MAX];
    const bool back = getcwd(previous, sizeof previous) != nullptr;
    if (chdir(folder.c_str()) == 0) {
        menus.LoadLevels(BuildMenuTable);
        if (back && chdir(previous) != 0) std::perror("chdir");
    }
}
