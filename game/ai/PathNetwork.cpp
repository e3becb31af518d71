/*
 * Answers whether a node can be reached by asking the first node alone.
 */
#include "game/ai/PathNetwork.h"

#include "game/ai/PathNode.h"

bool PathNetwork::CanReach(const PathNode* node) const {
    return !nodes.empty() && nodes.front()->IsReachable(node);
}
