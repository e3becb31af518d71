#pragma once
// The quest journal over the pause hub: the player's quests in three collapsible groups (the
// current quest, the started ones, the completed ones) and, for the selected quest, its name,
// description, journal objectives marked done or open, the win message of a finished quest and
// a progress line. The current quest can be abandoned after a yes/no question.
#include "gui/Menu.h"

#include <string>

class QuestLinker;
class World;

class QuestLogMenu : public Menu {
public:
    static constexpr int32_t Id = 5;
    static constexpr int32_t LevelIndex = 5;
    // The tabs, by their header's text id; NoTab after construction.
    static constexpr int32_t NoTab = 0;
    static constexpr int32_t CurrentTab = 599;
    static constexpr int32_t StartedTab = 600;
    static constexpr int32_t CompletedTab = 586;
    // Page elements.
    static constexpr int32_t HeaderElement = 1;
    static constexpr int32_t DetailElementA = 2, DetailElementB = 3;
    static constexpr int32_t TabPanel = 4;
    static constexpr int32_t NameContainer = 6, DescriptionContainer = 8;
    static constexpr int32_t ObjectiveContainer = 10, DimmedPanel = 11, ProgressContainer = 19;
    static constexpr int32_t AbandonButton = 22;
    // The buffers the lines are cut to (terminator included).
    static constexpr size_t ProgressSize = 40;
    static constexpr size_t ObjectiveSize = 500;
    // Texts.
    static constexpr int32_t LevelProgressText = 589, HiddenProgressText = 749;
    static constexpr int32_t AbandonQuestionText = 758, YesText = 26, NoText = 27;

    QuestLogMenu() : Menu(Id, LevelIndex) {}

    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // Entering, active and returning make the default selection from the quests' states now.
    void SetState(int32_t state) override;

    void SelectLinker(QuestLinker* linker);
    void BuildTabs();
    void ShowSelectedQuest();

    int32_t GetTab() const { return tab; }
    const char* GetProgressLine() const { return progress.c_str(); }
    bool IsAbandonQuestionOpen() const { return abandonQuestion; }
    // The selection lasts the whole run; it is dropped when the World that holds it goes.
    static QuestLinker* GetSelectedLinker() { return selected; }
    static void ForgetWorld(const World* world);

private:
    // A clicked element; true when it named a listed quest (the rest of the step's clicks are
    // not looked at).
    bool HandleClick(GuiElement* element);
    void SelectTab(int32_t newTab, QuestLinker* linker);
    void AbandonCurrentQuest();

    int32_t tab = NoTab;
    std::string progress;
    bool abandonQuestion = false;
    static inline QuestLinker* selected = nullptr; // not owned
    static inline const World* selectedWorld = nullptr;
};
