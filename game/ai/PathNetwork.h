#pragma once
// A connected group of path nodes: the World's road network and each of its urban networks.
#include <vector>

class PathNode;

class PathNetwork {
public:
    void AddNode(PathNode* node) { nodes.push_back(node); }
    // False when empty; else whether the first node reaches node.
    bool CanReach(const PathNode* node) const;
    const std::vector<PathNode*>& GetNodes() const { return nodes; }

private:
    std::vector<PathNode*> nodes;
};
