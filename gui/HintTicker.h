#pragma once
// The line of gameplay hints that runs along the HUD while the player is in control. The hint
// texts and their drawing come with the HUD; until then it only counts the time it ran.
#include <cstdint>

class CharacterDef;

class HintTicker {
public:
    void Update(int32_t stepMs) { runMs += stepMs; }
    int64_t GetRunMs() const { return runMs; }
    // The character the next situational hint is about (the one that killed the player early
    // in the run), or null. Definitions live as long as the level.
    void SetSubject(const CharacterDef* definition) { subject = definition; }
    const CharacterDef* GetSubject() const { return subject; }

private:
    int64_t runMs = 0;
    const CharacterDef* subject = nullptr;
};
