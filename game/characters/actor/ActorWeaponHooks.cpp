// What the character answers its weapon handler: the movement a weapon switch compares with
// the current state.
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"

bool Actor::IsStandRequested() const {
    return currentState && currentState->Has(ActorStateDef::ClassA);
}

bool Actor::IsWalkRequested() const {
    return currentState && currentState->Has(ActorStateDef::ClassB);
}

bool Actor::IsRunRequested() const {
    return currentState && currentState->Has(ActorStateDef::ClassC);
}
