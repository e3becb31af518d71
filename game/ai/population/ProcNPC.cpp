#include "game/ai/population/ProcNPC.h"

#include "game/ai/AICharacter.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"

bool ProcNPC::JoinPatrolNetwork(AICharacter& character) {
    if (network == nullptr) return false;
    PathNode* node = network->FindNearestNode(character.GetNodePosition());
    if (node == nullptr) return false;
    character.pathNetwork = network;
    character.nodePath.assign(1, node);
    character.nodePathIndex = 0;
    network->AddCharacter(&character);
    return true;
}
