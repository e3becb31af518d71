#pragma once
// The achievements browser: a paged grid of the 76 achievements, two rows of six cells a page,
// each with its icon (or the locked icon), and the details of the selected one: name,
// description, unlock text when unlocked and a counter "n/76". Touch selects a cell; hardware
// keys move a key selection that also turns the pages.
#include "game/quests/AchievementTables.h"
#include "gui/Menu.h"

#include <string>

class GuiList;

class AchievementsMenu : public Menu {
public:
    static constexpr int32_t Id = 20;
    static constexpr int32_t LevelIndex = 25;
    static constexpr int32_t CellLevelIndex = 26;
    static constexpr int32_t Count = AchievementTables::AchievementCount;
    static constexpr int32_t PerPage = 12;
    static constexpr int32_t Columns = 6;
    static constexpr int32_t LastPage = (Count - 1) / PerPage;
    static constexpr int32_t CloseText = 608;
    // Page elements.
    static constexpr int32_t ClearedContainers[4] = {1, 5, 10, 13};
    static constexpr int32_t NoEventElement = 12;
    static constexpr int32_t GridElement = 14;
    // The details: a panel, cleared, and its group, which takes the text.
    static constexpr int32_t CounterOld = 8, CounterContainer = 9;
    static constexpr int32_t NameOld = 15, NameContainer = 16;
    static constexpr int32_t DescriptionOld = 17, DescriptionContainer = 18;
    static constexpr int32_t UnlockOld = 19, UnlockContainer = 20;
    static constexpr int32_t PanelElement = 0;
    // Cell elements and frames.
    static constexpr int32_t CellValueElement = 2, CellFrameElement = 3, CellIconElement = 4;
    static constexpr int32_t LockedFrame = 76, CellFrame = 77, SelectedCellFrame = 78;
    static constexpr uint32_t ProgressBandColour = 0xB3000000u;
    // Key directions.
    enum : int32_t { Up = -1, Down = 1, Left = -2, Right = 2 };
    static constexpr int32_t NoSelection = -1;
    static constexpr int32_t ClearSelection = Count;

    AchievementsMenu() : Menu(Id, LevelIndex) {}
    // Looks the list rows' texts and states up again; the rows come with the GUI.
    void RefreshRows() { ++rowRefreshes; }
    int32_t rowRefreshes = 0;
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // Entering and returning build the grid again.
    void SetState(int32_t state) override;
    static void OnKey(int32_t direction);

    void BuildGrid();
    // Fills the details of achievement i (0..75; others are ignored).
    void ShowAchievement(int32_t i);
    int32_t GetShownIndex() const { return shownIndex; }
    const std::string& GetCounterText() const { return counterText; }
    GuiList* GetGrid() const;

    // The key state, shared with the key handler for the whole run.
    static inline int32_t keySelection = NoSelection;
    static inline int32_t pageRequest = 0;

private:
    void TurnPage();
    int32_t shownIndex = 0;
    std::string counterText;
};
