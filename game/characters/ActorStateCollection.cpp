/*
 * Creates collections owned through unique pointers, so returned raw pointers survive the list's
 * growth.
 */
#include "game/characters/ActorStateCollection.h"

ActorStateCollection* ActorStateCollection::Create(const StateMachineData* machine) {
    collections.push_back(std::unique_ptr<ActorStateCollection>(new ActorStateCollection(machine)));
    return collections.back().get();
}
