/*
 * Decides when the player gets a hint and which one, and hands it to the HUD notification queue.
 * When the countdown in Update ends, CurrentSituation picks a row of weights, PickKind draws a
 * kind from it and PickText a text id from that kind's range. In browse mode the id comes from the
 * browse index instead, which Step moves once the queue has let go of the last browsed hint. A
 * subject puts the next hint in the reminder situation and is then forgotten.
 */
#include "gui/HintTicker.h"

#include "engine/core/Random.h"
#include "gui/HudNotificationQueue.h"

#include <array>

namespace {

struct WeightedKind {
    int32_t kind;
    float weight;
};
using KindRow = std::array<WeightedKind, HintTicker::EntriesPerSituation>;
constexpr WeightedKind Filler = {HintTicker::NoKind, 0};

// Row numbers are the Situation values, so both must keep the same order. PickKind adds up the
// weights itself, so a row need not total 100.
constexpr std::array<KindRow, HintTicker::SituationCount> KindTable = {{
    {{{1, 60}, {0, 8}, {6, 8}, {4, 8}, {3, 8}, {5, 8}}},
    {{{3, 50}, {0, 12.5f}, {4, 12.5f}, {6, 12.5f}, {5, 12.5f}, Filler}},
    {{{4, 40}, {0, 15}, {6, 15}, {3, 15}, {5, 15}, Filler}},
    {{{5, 50}, {0, 16.7f}, {4, 16.7f}, {3, 16.7f}, Filler, Filler}},
    {{{6, 50}, {0, 16.7f}, {3, 16.7f}, {5, 16.7f}, Filler, Filler}},
    {{{0, 50}, {6, 12.5f}, {4, 12.5f}, {3, 12.5f}, {5, 12.5f}, Filler}},
}};

struct TextRange {
    int32_t first;
    int32_t end;
};
// Kinds 0 to 6; kind 1 reads its range by reminder type, kind 2 has none.
constexpr TextRange NoRange = {0, 0};
constexpr std::array<TextRange, 7> KindTexts = {
    {{9216, 9280}, NoRange, NoRange, {9298, 9304}, {9293, 9297}, {9305, 9310}, {9281, 9287}}};
constexpr std::array<TextRange, 7> ReminderTexts = {{{9311, 9315},
                                                     {9316, 9318},
                                                     {9319, 9323},
                                                     {9324, 9326},
                                                     {9327, 9329},
                                                     {9330, 9332},
                                                     {9333, 9335}}};

bool Ask(bool (*hook)()) {
    return hook && hook();
}

bool HorseAllowed() {
    return HintTicker::hooks.horseAllowed && HintTicker::hooks.horseAllowed();
}

} // namespace

void HintTicker::Update(int32_t stepMs) {
    HudNotificationQueue* queue = HudNotificationQueue::GetInstance();
    const bool queueIdle = !queue || !queue->GetCurrent();
    // The browsed hint ended by one of its buttons: page to the hint it chose.
    if (browsedHintShown && (!queue || (queueIdle && queue->GetPendingCount() == 0))) {
        // The pending check above keeps a hint that is queued but not yet shown from counting as
        // ended.
        browsedHintShown = false;
        if (queue && browseMode) Step(queue->GetLastHintStep());
    }
    // Returning before the subtraction freezes the countdown, so the wait later goes on from the
    // same point.
    if (Ask(hooks.holdsHints)) return;
    const bool asked = browseMode && queueIdle;
    countdownMs -= stepMs;
    if (countdownMs > 0 && !asked && !(hintNow && queueIdle)) return;

    const int32_t text = PickText(PickKind(CurrentSituation()));
    if (queue && browseMode) {
        queue->Push(HudNotificationQueue::Hint, FirstHintText + browseIndex, -1, {});
        browsedHintShown = true;
    } else if (queue && text != NoText) {
        queue->Push(HudNotificationQueue::Message, text, -1, {});
    }
    subject = nullptr;
    countdownMs = HintPeriodMs;
}

// The order of the checks is the priority: a subject wins over all else.
HintTicker::Situation HintTicker::CurrentSituation() const {
    if (subject) return Reminder;
    if (Ask(hooks.quickBuyOffered)) return QuickBuyOffer;
    if (hooks.onFootMs && hooks.onFootMs() >= LongOnFootMs) return LongOnFoot;
    if (Ask(hooks.inventoryFull)) return InventoryFull;
    if (Ask(hooks.sideQuestRunning)) return SideQuestRunning;
    return Anything;
}

// The draw walks down the row, taking off weights until nothing is left. In row 1 a draw of 70
// goes to 20, then 7 (7.5 cut to a whole number), then below 0 at the third entry, kind 4. Without
// the horse that entry is skipped and the walk ends at kind 6.
int32_t HintTicker::PickKind(int32_t situation) {
    if (situation < 0 || situation >= SituationCount) return NoKind;
    const KindRow& row = KindTable[size_t(situation)];
    bool horseAllowed = true;
    float sum = 0;
    for (const WeightedKind& entry : row) {
        if (entry.kind == HorseKind) {
            // Asked once and kept, so the sum and the walk below leave out the same entry.
            horseAllowed = HorseAllowed();
            if (!horseAllowed) continue;
        }
        sum += entry.weight;
    }
    auto n = int32_t(RandomFloat(0, sum));
    for (const WeightedKind& entry : row) {
        if (entry.kind == HorseKind && !horseAllowed) continue;
        n = int32_t(float(n) - entry.weight);
        if (n <= 0) return entry.kind;
    }
    return row.back().kind;
}

int32_t HintTicker::PickText(int32_t kind) const {
    TextRange range = NoRange;
    if (kind == ReminderKind) {
        const int32_t type = subject && hooks.reminderType ? hooks.reminderType(subject) : -1;
        if (type >= 0 && type < int32_t(ReminderTexts.size())) range = ReminderTexts[size_t(type)];
    } else if (kind >= 0 && kind < int32_t(KindTexts.size())) {
        range = KindTexts[size_t(kind)];
    }
    if (range.end <= range.first) return NoText;
    return RandomInt(range.first, range.end);
}

void HintTicker::Step(int32_t d) {
    int32_t b = browseIndex + d;
    for (;;) {
        if (b < 0) {
            browseIndex = 0;
        } else if (b > LastSteppedIndex) {
            browseIndex = LastBrowseIndex;
        } else if (b >= GapFirst && b <= GapLast && d != 0) {
            // From 71 a step of 1 passes 72 to 76 and lands on 77. A d of 0 is kept out of this
            // branch, as it would loop forever.
            b += d;
            continue;
        } else {
            browseIndex = b;
        }
        return;
    }
}
