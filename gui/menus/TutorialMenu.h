#pragma once
// The tutorial panel over play; further entries wait in its queue.
#include "gui/menus/Menu.h"

#include <cstdint>
#include <vector>

class TutorialMenu : public Menu {
public:
    static constexpr int32_t Id = 16;
    static constexpr int32_t LevelIndex = 17;
    static constexpr int32_t NoEntry = -1;
    TutorialMenu() : Menu(Id, LevelIndex) {}

    // Whether another tutorial entry waits behind the one shown.
    bool HasQueuedEntry() const { return queued > 0; }
    // The entry the panel shows next; its pages come with the tutorial data.
    void SelectEntry(int32_t entry) { selectedEntry = entry; }
    void Open() { ++entries; }
    // Whether the game keeps playing while the entry is shown (its record's byte); no for an
    // entry without a record.
    bool KeepsPlaying(int32_t entry) const {
        return entry >= 0 && static_cast<size_t>(entry) < keepsPlaying.size() &&
               keepsPlaying[static_cast<size_t>(entry)] != 0;
    }
    // Forgets the shown and the queued entries.
    void ClearEntries() {
        entries = 0;
        queued = 0;
    }
    int32_t queued = 0;
    int32_t entries = 0;
    int32_t selectedEntry = NoEntry;
    std::vector<uint8_t> keepsPlaying;
};
