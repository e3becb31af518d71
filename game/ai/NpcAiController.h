#pragma once
// The decisions of a non-player character: its idle and danger behaviours, routes and driving
// come with the AI. For now it only gives up the cover point the character holds.
#include <cstdint>

class AICharacter;

class NpcAiController {
public:
    explicit NpcAiController(AICharacter& character) : character(character) {}

    // Leaves the cover the character is in and frees its cover point.
    void ReleaseCover();

    // Used by the locomotion (AICharacterMove.cpp).
    // The stuck handling asks the running behaviour to turn back.
    void RequestTurnBack() { subState = 1; }
    int32_t subState = 0;
    // The slot of the followed entity; negative when none.
    int32_t followSlot = -1;

private:
    AICharacter& character;
};
