#pragma once
// The quest offer: the offered linker's name and descriptions, the rewards of the selected
// iteration, arrows to browse the iterations, a start button, the cooldown timer with a button
// that skips it for 1 cash, and the close buttons. Level scripts open it and wait for the
// accepted flag it leaves with the gameplay state.
#include "gui/Menu.h"

#include <string>

class GuiTextBox;
class QuestLinker;

class QuestOfferMenu : public Menu {
public:
    static constexpr int32_t Id = 25;
    static constexpr int32_t LevelIndex = 34;
    // Page elements.
    static constexpr int32_t WideLanguageDecoration = 5;
    static constexpr int32_t NoCooldownElement = 14;
    static constexpr int32_t StartButton = 16;
    static constexpr int32_t CooldownElementA = 17, CooldownElementB = 58;
    static constexpr int32_t SkipButton = 19;
    static constexpr int32_t PreviousArrow = 22, FirstIterationElement = 25;
    static constexpr int32_t NextArrow = 28, LastIterationElement = 31;
    static constexpr int32_t CloseAloneButton = 34, CloseOverButton = 37;
    static constexpr int32_t NameContainer = 38, NameBox = 39;
    static constexpr int32_t DescriptionContainer = 40, DescriptionBox = 41;
    static constexpr int32_t SmallDescriptionContainer = 42, SmallDescriptionBox = 43;
    static constexpr int32_t RewardContainer = 44, RewardBox = 45;
    static constexpr int32_t IterationContainer = 46, IterationBox = 47;
    static constexpr int32_t ExperienceContainer = 48, ExperienceBox = 49;
    static constexpr int32_t TimerContainer = 56, TimerBox = 57;
    static constexpr int32_t BackdropPanel = 61;
    // The elements shown only while every quest iteration is unlocked.
    static constexpr int32_t UnlockedElements[] = {23, 20, 46, 29, 26};
    // The amount format ("%s" with the localised number).
    static constexpr int32_t AmountText = 747;
    static constexpr int32_t SkipPrice = 1;

    QuestOfferMenu() : Menu(Id, LevelIndex) {}

    // 0 when dt is 0 or less, else 1.
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // Entering and returning read the cooldown and rebuild the page.
    void SetState(int32_t state) override;

    // Rebuilds the page from the offered linker.
    void Refresh();
    void UpdateTimer();
    // Accepts the offer: the cooldown starts, the quests and the common record are saved, the
    // accepted flag is set and every menu closes.
    void StartQuest();

    // "H:MM:SS" of a count of seconds.
    static std::string FormatTimer(int32_t seconds);
    // The iteration shown (the offered quest's current level), 0 without a linker.
    static int32_t SelectedIteration(const QuestLinker& linker);
    // Moves the selection by step (+1 or -1), kept within 0 .. count - 1.
    static void StepIteration(QuestLinker& linker, int32_t step);

    int32_t GetCooldownSeconds() const { return cooldownSeconds; }
    const std::string& GetTimerText() const { return timerText; }

private:
    void CloseOffer();

    int32_t cooldownSeconds = 0;
    std::string timerText;
    GuiTextBox* timerBox = nullptr; // owned by the page
};
