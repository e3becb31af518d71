#pragma once
// The HUD's quest counter: the label and count of one step's counter, or the owned and needed
// counts of a collection step's items. Showing a counter keeps the one shown before it, which
// comes back when a counter shown for a limited time runs out.
#include <cstdint>
#include <string>

class InterfaceLevel;
class QuestStep;

struct QuestCounterSet {
    QuestStep* step = nullptr; // not owned; cleared when the step goes
    int32_t labelTextId = -1;
    int32_t conditionIndex = -1;
    int32_t counterIndex = -1;
    // Milliseconds left; 0 or less shows the counter until it is replaced or hidden.
    int32_t remainingMs = 0;
};

// Where the counter is drawn, in HUD units.
struct QuestCounterBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t anchor = 0;
};

// The counter shown now becomes the previous one. Hiding passes a null step and -1 for the
// rest; a collection counter passes -1 for both indices and the label.
void ShowQuestCounter(QuestStep* step, int32_t conditionIndex, int32_t counterIndex,
                      int32_t labelTextId, int32_t durationMs);
// Per frame: the counter in its HUD box, then its time counts down by the application's step.
void DrawQuestCounter();

const QuestCounterSet& GetQuestCounter();
const QuestCounterSet& GetPreviousQuestCounter();
// The counter's text, from text 748 as a format of a name and two counts, and whether it shows
// as reached. False when there is nothing to show (no step, no items, an unusable format).
bool FormatQuestCounter(const QuestCounterSet& set, std::string& text, bool& reached);
// The counter's box of the first HUD layout: record 25 anchored left, or with the alternate HUD
// record 26 anchored right at its right edge; the words are halved.
QuestCounterBox QuestCounterBoxOf(const InterfaceLevel& hud, bool alternate);
// The step no longer appears in either set.
void ForgetQuestCounterStep(const QuestStep* step);
// Both sets are empty.
void ClearQuestCounter();
