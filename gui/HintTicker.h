#pragma once
// The gameplay hints shown through the HUD notification queue: every 90 s of play a hint of the
// player's situation, drawn from that situation's weighted kinds, or, in browse mode, the hint
// pages one after the other, paged by the hint's next and previous buttons. The ticker reads the
// game through its hooks (the gameplay state installs them; a missing hook answers no).
#include <cstdint>

class CharacterDef;

// What the hint ticker reads of the game; the gameplay state installs them.
struct HintTickerHooks {
    // A main quest runs, or the gameplay shows a message of its own: no hints.
    bool (*holdsHints)() = nullptr;
    bool (*quickBuyOffered)() = nullptr;
    int64_t (*onFootMs)() = nullptr;
    bool (*inventoryFull)() = nullptr;
    // Some quest of type 1 runs.
    bool (*sideQuestRunning)() = nullptr;
    // Whether the player may call his horse now.
    bool (*horseAllowed)() = nullptr;
    // The reminder type of a character definition.
    int32_t (*reminderType)(const CharacterDef* definition) = nullptr;
};

class HintTicker {
public:
    static constexpr int32_t HintPeriodMs = 90000;
    // A hurt recorded as the reminder's source only while this little remains.
    static constexpr int32_t ReminderWindowMs = 59999;
    static constexpr int32_t FirstHintText = 9216;
    static constexpr int32_t LastBrowseIndex = 128;
    static constexpr int32_t LastSteppedIndex = 127;
    // Browse indices with no hint of their own.
    static constexpr int32_t GapFirst = 72;
    static constexpr int32_t GapLast = 76;
    static constexpr int32_t NoText = -1;
    static constexpr int32_t NoKind = -1;
    static constexpr int32_t ReminderKind = 1;
    static constexpr int32_t HorseKind = 4;
    static constexpr int32_t SituationCount = 6;
    static constexpr int32_t EntriesPerSituation = 6;
    enum Situation : int32_t {
        Reminder = 0,
        QuickBuyOffer = 1,
        LongOnFoot = 2,
        InventoryFull = 3,
        SideQuestRunning = 4,
        Anything = 5,
    };
    static constexpr int64_t LongOnFootMs = 60000;

    static inline HintTickerHooks hooks;
    // The debug switch: while set, a hint shows as soon as the queue is idle, without waiting
    // for the period.
    static inline bool hintNow = false;

    // Once per logic step of normal play.
    void Update(int32_t stepMs);
    // A character hurt the player: it becomes the reminder's source when the next hint is due
    // within ReminderWindowMs.
    void NoteAttacker(const CharacterDef* definition) {
        if (countdownMs <= ReminderWindowMs) subject = definition;
    }
    // The character the next situational hint is about, or null. Definitions live as long as
    // the level.
    void SetSubject(const CharacterDef* definition) { subject = definition; }
    const CharacterDef* GetSubject() const { return subject; }

    // Moves the browsed hint by d, over the gap, within 0..128.
    void Step(int32_t d);
    void SetBrowseMode(bool on) { browseMode = on; }
    bool GetBrowseMode() const { return browseMode; }
    int32_t GetBrowseIndex() const { return browseIndex; }
    int32_t GetCountdownMs() const { return countdownMs; }

    Situation CurrentSituation() const;
    // A kind drawn from the situation's weighted row; NoKind when the draw falls on a filler.
    static int32_t PickKind(int32_t situation);
    // A random text of the kind, or NoText.
    int32_t PickText(int32_t kind) const;

private:
    int32_t countdownMs = HintPeriodMs;
    const CharacterDef* subject = nullptr;
    bool browseMode = false;
    int32_t browseIndex = 0;
    // A browsed hint was queued and is waiting for its next or previous button.
    bool browsedHintShown = false;
};
