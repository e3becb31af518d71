#pragma once
// The tutorial prompts of the tutorial panel: 59 fixed entries, each a range of the panel page's
// elements and how the prompt behaves. Scripts name a prompt by its entry's name.
#include <array>
#include <cstdint>
#include <string_view>

struct TutorialEntry {
    std::string_view name;
    // The inclusive range of page elements (in layout-record order) that make up the prompt.
    int32_t firstElement;
    int32_t lastElement;
    // The continue indicator is never shown.
    bool hideContinue;
    // The prompt waits for a player action, so the player's controls keep running under it.
    bool interactive;
    // The whole screen is dimmed behind the prompt.
    bool dimScreen;
    // The shown-once slot that shows the prompt, or -1.
    int32_t onceSlot;
};

constexpr size_t TutorialCount = 59;
extern const std::array<TutorialEntry, TutorialCount> TutorialTable;

// The index of the first entry whose name has exactly these bytes, or -1.
int32_t FindTutorialByName(std::string_view name);
