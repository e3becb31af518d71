#pragma once
// The screen that closes a quest the player ran: the completed outcome (name, title with the
// quest level, experience and reward, the win sound, sharing) or the failed one (retry, give
// up, a paid completion, the equipment screen). The gameplay state updates and draws it itself
// while its quest screen shows; the follow-up prompt comes once no menu is open.
#include "gui/Menu.h"

#include <array>
#include <string>

class GuiButton;
class GuiTextBox;
class QuestLinker;

class MissionCompleteMenu : public Menu {
public:
    static constexpr int32_t Id = 14;
    static constexpr int32_t LevelIndex = 36;
    // The paid completion's price in cash.
    static constexpr int32_t SkipPrice = 5;
    static constexpr int32_t CashCurrency = 1;
    // The experience and reward texts' buffers, terminator included.
    static constexpr size_t AmountTextBytes = 30;
    static constexpr int32_t FadeCount = 6;
    // Button text ids.
    static constexpr int32_t GiveUpText = 587, RetryText = 588, EquipmentText = 130,
                             ShareText = 682;
    static constexpr std::array<int32_t, 3> CloseTexts{6, 608, 730};
    // Texts of the titles, the amounts and the skip label.
    static constexpr int32_t CompletedTitleText = 595, SingleLevelTitleText = 596,
                             FailedTitleText = 597, AmountText = 747, SkipLabelText = 732;
    static constexpr int32_t ShareContext = 13758;

    MissionCompleteMenu() : Menu(Id, LevelIndex) {}

    void Prepare();
    // The stopped quest's died flag: the player died in it.
    void SetStopFlag(int32_t flag) { stopFlag = flag; }
    void SetState(int32_t state) override;
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // One step of the reveal.
    void Animate(int32_t dtMs);
    // Ends the screen and the quest.
    void Close();
    void ShowFollowUpPopup();

    bool IsFinished() const { return finished; }
    float GetFade(int32_t n) const { return fades[n]; }
    float GetSlide(int32_t n) const { return slides[n]; }
    const std::string& GetTitle() const { return title; }
    const std::string& GetExperienceText() const { return experienceText; }
    const std::string& GetRewardText() const { return rewardText; }
    GuiTextBox* GetNameBox() const { return nameBox; }
    GuiTextBox* GetTitleBox() const { return titleBox; }
    GuiTextBox* GetExperienceBox() const { return experienceBox; }
    GuiTextBox* GetRewardBox() const { return rewardBox; }
    GuiButton* GetSkipButton() const { return skipButton; }

    int32_t prepared = 0;
    int32_t stopFlag = 0;

private:
    void Refresh();
    void ShowCompleted(QuestLinker& linker);
    void ShowFailed(QuestLinker& linker);
    void HandleClick(GuiElement* clicked);
    void Skip();
    void Share();

    std::array<float, FadeCount> fades{};
    std::array<float, 2> slides{};
    std::string title, skipLabel, experienceText, rewardText;
    GuiTextBox* nameBox = nullptr; // owned by the page
    GuiTextBox* titleBox = nullptr;
    GuiTextBox* experienceBox = nullptr;
    GuiTextBox* rewardBox = nullptr;
    GuiButton* skipButton = nullptr;
    bool finished = false;
    bool closeAfterShare = false;
};
