#pragma once
// The decisions of a non-player character: its idle and danger behaviours, routes and driving
// come with the AI. For now it only gives up the cover point the character holds.
class AICharacter;

class NpcAiController {
public:
    explicit NpcAiController(AICharacter& character) : character(character) {}

    // Leaves the cover the character is in and frees its cover point.
    void ReleaseCover();

    // Used by Npc (NpcGroundMove.cpp): one step of the behaviour states, right after a jump.
    void Update();

private:
    AICharacter& character;
};
