/*
 * Keeps the quest counter shown on the HUD and the one it replaced, and draws the current one as a
 * line of name, count and target. ShowQuestCounter moves current to previous, and DrawQuestCounter
 * both draws and counts down the time, returning to previous when it runs out. The steps are held
 * by plain pointer, so ForgetQuestCounterStep must be called before a step is destroyed.
 */
#include "game/quests/QuestCounter.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/TextTable.h"
#include "game/characters/PlayerController.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "game/quests/QuestStepCollection.h"
#include "game/quests/QuestStepCondition.h"
#include "gui/Font.h"
#include "gui/GuiLevelManager.h"
#include "gui/InterfaceLevel.h"
#include "gui/TextLayout.h"
#include "gui/TextRenderer.h"

namespace {

constexpr int32_t CounterFormatText = 748;
constexpr int32_t CounterFont = 3;
constexpr int32_t PlainColor = 0;
constexpr int32_t ReachedColor = 5;
// The counter's box in the first HUD layout: the left one, or the right one with the
// alternate HUD.
constexpr int32_t HudLayoutIndex = 0;
constexpr int32_t LeftRecord = 25;
constexpr int32_t RightRecord = 26;
constexpr int32_t LeftAnchor = 0;
constexpr int32_t RightAnchor = 8;
constexpr int32_t WidthWord = 5;
constexpr int32_t HeightWord = 6;
constexpr int32_t LinesShown = 2;

QuestCounterSet current;
QuestCounterSet previous;
TextLayout layout;

// Never null: a missing table, a negative id or an absent text gives an empty string, so the
// result can go straight into formatting.
const char* TextOf(int32_t id) {
    const TextTable* texts = TextTable::GetInstance();
    const char* text = texts && id >= 0 ? texts->GetText(id) : nullptr;
    return text ? text : "";
}

bool FormatLine(std::string& text, const char* name, int32_t shown, int32_t target) {
    return CheckedFormat(text, TextOf(CounterFormatText), "sdd", name, shown, target);
}

} // namespace

// Only one older counter is remembered, so a third call drops the first. A duration of 0 or less
// is never counted down: that counter stays until it is replaced, forgotten or cleared.
void ShowQuestCounter(QuestStep* step, int32_t conditionIndex, int32_t counterIndex,
                      int32_t labelTextId, int32_t durationMs) {
    previous = current;
    current = {step, labelTextId, conditionIndex, counterIndex, durationMs};
}

const QuestCounterSet& GetQuestCounter() {
    return current;
}

const QuestCounterSet& GetPreviousQuestCounter() {
    return previous;
}

bool FormatQuestCounter(const QuestCounterSet& set, std::string& text, bool& reached) {
    text.clear();
    reached = false;
    const QuestStep* step = set.step;
    if (!step) return false;
    // A collection takes precedence over the step's conditions, and conditionIndex and
    // counterIndex are then ignored.
    if (const QuestStepCollection* collection = step->collection) {
        // Each item's line replaces the one before: the last item's is shown.
        reached = true;
        bool formatted = false;
        for (size_t i = 0; i < collection->items.size(); ++i) {
            const ItemDef* item = collection->items[i];
            const int32_t owned = QuestStepCollection::OwnedCount(item);
            const int32_t needed = collection->counts[i];
            // One short item is enough to clear the flag, whichever line is shown: with 2 of 3 and
            // then 5 of 5, the text reads 5 of 5 but reached is false.
            if (owned < needed) reached = false;
            formatted =
                FormatLine(text, item ? TextOf(item->texts[ItemDef::NameText]) : "", owned, needed);
        }
        return formatted;
    }
    const QuestStepCondition* condition = step->GetCondition(set.conditionIndex);
    const int32_t value = condition ? condition->GetCounterValue(set.counterIndex) : 0;
    const int32_t target = condition ? condition->GetCounterTarget(set.counterIndex) : 0;
    reached = value >= target;
    // A count past its target is shown as the target, so 7 of 5 reads 5 of 5. Collection lines
    // show the owned number as it is. A missing condition gives 0 of 0, which counts as reached.
    return FormatLine(text, TextOf(set.labelTextId), reached ? target : value, target);
}

QuestCounterBox QuestCounterBoxOf(const InterfaceLevel& hud, bool alternate) {
    const int32_t record = alternate ? RightRecord : LeftRecord;
    QuestCounterBox box;
    // The layout's words are halved, dropping any remainder. With x = 100 and width = 60 the left
    // box starts at 50; the alternate one adds its width of 30 and is placed at 80, its right
    // edge.
    box.width = hud.GetWord(record, WidthWord) / 2;
    box.x = hud.GetWord(record, InterfaceLevel::XWord) / 2 + (alternate ? box.width : 0);
    box.y = hud.GetWord(record, InterfaceLevel::YWord) / 2;
    box.height = hud.GetWord(record, HeightWord) / 2;
    box.anchor = alternate ? RightAnchor : LeftAnchor;
    return box;
}

void DrawQuestCounter() {
    if (!current.step) return;
    const PlayerController* controller = PlayerController::GetInstance();
    const bool right = controller && controller->alternateHud;
    const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    const GuiLevel* hud = layouts ? layouts->GetLevel(HudLayoutIndex) : nullptr;
    TextRenderer* renderer = TextRenderer::GetInstance();
    Font* font = renderer ? renderer->GetFont(CounterFont) : nullptr;
    if (hud && renderer && font) {
        const QuestCounterBox box = QuestCounterBoxOf(*hud, right);
        std::string text;
        bool reached = false;
        const bool formatted = FormatQuestCounter(current, text, reached);
        // An empty collection shows no text but counts as reached.
        font->SetColor(reached ? ReachedColor : PlainColor);
        if (formatted) {
            renderer->WrapText(text.c_str(), box.width, &layout, CounterFont, true, LinesShown);
            renderer->DrawWrappedText(text.c_str(), box.x, box.y, box.height, box.anchor, &layout,
                                      CounterFont, 0, LinesShown, true);
        }
        // The font is shared through the renderer, so the colour is put back for whoever draws
        // with it next.
        font->SetColor(PlainColor);
    }
    // Time runs only while this function is called, yet it runs even when the layout or font is
    // missing. Without the stepMs hook nothing is subtracted and the counter does not expire.
    if (current.remainingMs > 0) {
        current.remainingMs -= Quest::gameHooks.stepMs ? Quest::gameHooks.stepMs() : 0;
        if (current.remainingMs <= 0) {
            // The older counter resumes with the time it had left when it was replaced; overshoot
            // is not charged to it. With 10 ms left and a step of 16, current reaches -6 and is
            // swapped out. A null step marks previous as empty.
            current = previous;
            previous.step = nullptr;
        }
    }
}

void ForgetQuestCounterStep(const QuestStep* step) {
    // Previous must be checked first: if both entries hold the step, the reverse order would copy
    // the dying pointer back into current.
    if (previous.step == step) previous = {};
    if (current.step == step) {
        current = previous;
        previous = {};
    }
}

void ClearQuestCounter() {
    current = {};
    previous = {};
}
