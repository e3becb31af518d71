#pragma once
// The tutorial prompts over play: a stack of up to five prompts of the tutorial table, the top
// one shown. The gameplay state pushes and prepares a prompt, then updates and draws the menu
// itself; a prompt closes when the player does what it asks or taps one of its buttons, and may
// perform an action or grant a reward.
#include "gui/Menu.h"

#include <array>
#include <cstdint>
#include <string>

class TutorialMenu : public Menu {
public:
    static constexpr int32_t Id = 16;
    static constexpr int32_t LevelIndex = 17;
    static constexpr int32_t NoEntry = -1;
    static constexpr int32_t StackCapacity = 5;
    // Progress bits: the asked action was seen; the direction pad was used.
    static constexpr int32_t ActionSeen = 1 << 0;
    static constexpr int32_t PadUsed = 1 << 1;
    // The dim behind a prompt reaches this alpha at full fade.
    static constexpr float DimPerFade = 0.48f;

    TutorialMenu() : Menu(Id, LevelIndex) {}

    // 1 when the top prompt completed (and was removed) in this step, else 0.
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // Entering and active states prepare the page again (without granting a reward).
    void SetState(int32_t state) override;

    // Stores the prompt above the top one; a push onto a full stack or of an index outside the
    // table is dropped with a log line. False when dropped.
    bool Push(int32_t prompt);
    // Sets the page up for the top prompt; a reward prompt pushed since the last prepare grants
    // its coins and experience.
    void Prepare();
    // Forgets every prompt and the progress.
    void Clear();

    int32_t GetCount() const { return count; }
    // The top prompt, NoEntry with an empty stack.
    int32_t GetTop() const { return count > 0 ? stack[size_t(count - 1)] : NoEntry; }
    bool HasQueuedEntry() const { return count > 0; }
    // Whether the game keeps playing under the prompt (its entry's interactive flag).
    static bool KeepsPlaying(int32_t prompt);
    float GetFade() const { return fade; }
    int32_t GetProgress() const { return progress; }
    // The dim colour of the current fade: black, alpha int(fade x 0.48).
    uint32_t DimColour() const;

private:
    bool IsCompleteByRule(int32_t prompt);
    bool InteractionIconRule(int32_t kind, int32_t pointer, int32_t slot);
    void MovePointerToIcon(int32_t pointer);
    // Examines the clicked elements: true when one completes the prompt.
    bool ClickCompletes();
    void Confirm(int32_t prompt);
    void PrepareFor(int32_t prompt);
    void PrepareReward(int32_t prompt);
    void AnimateBehind(int32_t dtMs);
    void DrawBehind();
    void DrawHudParts();
    void DrawHighlights(int32_t x, int32_t y, uint32_t dim);
    void ShowElement(int32_t number, bool on) const;

    std::array<int32_t, StackCapacity> stack{};
    int32_t count = 0;
    float fade = 0;
    int32_t progress = 0;
    // A pushed reward prompt grants once, at its first prepare.
    bool rewardDue = false;
    std::string rewardLines[4];
};
