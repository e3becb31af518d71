#pragma once
// The decisions of a non-player character: its idle and danger behaviours, routes and driving
// come with the AI. For now it only gives up the cover point the character holds.
#include <cstdint>

class AICharacter;
class Entity;

class NpcAiController {
public:
    explicit NpcAiController(AICharacter& character) : character(character) {}

    // Leaves the cover the character is in and frees its cover point.
    void ReleaseCover();

    // Called and read by the AI character (AICharacter.cpp, AICharacterPerception.cpp).
    void Init(AICharacter* owner);
    void Reset();
    void Update();
    void SetFollowTarget(Entity* entity, int32_t slot);
    void StartDriving(Entity* vehicle);
    int32_t state = 0;
    int32_t dangerKind = 0;
    Entity* followTarget = nullptr;
    Entity* vehicleToMount = nullptr;
    uint8_t enteredDanger = 0;
    uint8_t leftDanger = 0;

private:
    AICharacter& character;
};
