#pragma once
// The HUD's banner notifications: at most ten queued, duplicates dropped, the newest queued shown
// next, each for 5000 ms with a 500 ms fade in and out; a hint stays until its next or previous
// button is clicked. The banner is the page built from interface layout 23.
#include "engine/core/InstanceHolder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GuiPage;
class GuiTextBox;

class HudNotificationQueue : public InstanceHolder<HudNotificationQueue> {
public:
    static constexpr int PageLevel = 23;
    static constexpr size_t Capacity = 10;
    static constexpr int32_t ShowMs = 5000;
    static constexpr int32_t FadeMs = 500;
    // A hint's time is held here, so it never runs out.
    static constexpr int32_t HintHoldMs = 2500;
    static constexpr int32_t NoTextId = -1;
    enum Kind : int16_t {
        QuestCompleted = 0,
        Objective = 1,
        ItemReceived = 4,
        Message = 5,
        Hint = 6,
    };
    // Page elements of the banner.
    enum Element : int32_t {
        IconBackground = 0,
        Icon = 3,
        IconPanel = 4,
        IconTextContainer = 5,
        TextPanel = 6,
        TextContainer = 7,
        HintDecoration = 8,
        PreviousHint = 10,
        NextHint = 11,
    };
    // Items from this icon on come from the second item sheet.
    static constexpr int16_t SecondItemSheetFrom = 79;

    struct Entry {
        enum : int16_t { Free = -1, Queued = 0, Shown = 1 };
        int16_t kind = 0;
        int16_t value = 0;
        int16_t inUse = Free;
        uint16_t textId = 0;
        std::string argument;
    };

    HudNotificationQueue();
    ~HudNotificationQueue();

    void CreatePage();
    bool HasPage() const { return page != nullptr; }
    // A text id of -1 drops the push; a non-empty argument fills the text's one "%s".
    void Push(int16_t kind, int32_t textId, int16_t value, const std::string& argument);
    void PushId(int16_t kind, int32_t textId, int16_t value) { Push(kind, textId, value, {}); }
    // Shows the new notification next and the interrupted one again after it.
    void PushReplacingCurrent(int16_t kind, int32_t textId, int16_t value);
    void Update(int32_t stepMs);
    // Nothing is drawn under a menu, under the game's own text of play (its message or title,
    // a running timed challenge's countdown) or without a notification.
    void Draw();
    // Whether play shows a text of its own that the banner would cover; the game installs it.
    static inline bool (*playShowsOwnText)() = nullptr;
    // Drops everything and looks the banner's texts up again.
    void Reset();
    void ClearPending();

    const Entry* GetCurrent() const { return current; }
    int32_t GetShownMs() const { return shownMs; }
    size_t GetPendingCount() const { return pending.size(); }
    // The banner's opacity for a time shown.
    static float OpacityAt(int32_t ms);
    // The text shown now, or null.
    const char* GetShownText() const;
    // +1 or -1 for the last hint ended by its next or previous button, else 0.
    int32_t GetLastHintStep() const { return lastHintStep; }
    GuiPage* GetPage() const { return page.get(); }

private:
    void FreeAll();
    void Show(Entry* entry);
    void PrepareText(const Entry& entry);
    void PrepareIcon(const Entry& entry);
    void Dismiss();
    void CheckHintButtons();

    std::array<Entry, Capacity> entries;
    std::vector<Entry*> pending;
    Entry* current = nullptr;
    int32_t shownMs = 0;
    std::unique_ptr<GuiPage> page;
    GuiTextBox* textBox = nullptr;
    int32_t lastHintStep = 0;
};
