#pragma once
// A placed particle system (type "ParticleSystem").
#include "scene/graph/SceneNode.h"
#include "world/WorldObject.h"

#include <cstdint>

class ParticleSystem : public WorldObject {
public:
    explicit ParticleSystem(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }

    // The scene node the system follows; null detaches. The anchor is attached to the node, so
    // the node's destruction lets go of it and the system follows nothing.
    void AttachToNode(SceneNode* node) { anchor.AttachTo(node); }
    SceneNode* GetFollowedNode() const { return anchor.GetAttachTarget(); }

    static inline int32_t typeIndex = 0;

private:
    SceneNode anchor;
};
