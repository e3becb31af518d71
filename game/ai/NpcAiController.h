#pragma once
// The decisions of a non-player character: its idle and danger behaviours, routes and driving
// come with the AI. For now it only gives up the cover point the character holds.
class AICharacter;

class NpcAiController {
public:
    explicit NpcAiController(AICharacter& character) : character(character) {}

    // Leaves the cover the character is in and frees its cover point.
    void ReleaseCover();

private:
    AICharacter& character;
};
