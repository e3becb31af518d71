#pragma once
// A source of procedural non-player characters (type "procNPC").
#include "world/WorldObject.h"

class AICharacter;
class PathNetwork;

class ProcNPC : public WorldObject {
public:
    explicit ProcNPC(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    // The character starts walking the source's path network from its node nearest to the
    // character and becomes one of its walkers; false (nothing changes) without a network or
    // a node.
    bool JoinPatrolNetwork(AICharacter& character);

    // The path network the source's characters patrol; none until the population sets it.
    PathNetwork* network = nullptr;
};
