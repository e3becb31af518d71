// Stand-ins for operations another part of the AI brings; this file goes when they land.
#include "game/ai/AICharacter.h"

// The character's ride turbo sound.
void PlayRideTurboSoundOf(AICharacter&) {}
