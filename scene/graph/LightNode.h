#pragma once
// A free scene node carrying the description of one light, kept in step with the node's world
// position and direction. The level's light objects make them and register them with a scene.
#include "scene/graph/LightDescription.h"
#include "scene/graph/SceneNode.h"

#include <cstdint>

class LightNode : public SceneNode {
public:
    // The scene's light bucket a light joins by default.
    static constexpr uint8_t DefaultBucket = 2;

    LightNode() : LightNode(Vec3{}, Quat{}) {}
    LightNode(const Vec3& position, const Quat& rotation);

    // Refreshes the world matrix; with a current scene, the direction follows a turned node
    // and the position a moved one.
    void UpdateTransform();

    uint8_t bucket = DefaultBucket;
    uint8_t cullState = 0;
    LightDescription description;
    uint8_t inFirstList = 0;
    uint8_t enabled = 1;
    float viewDistance = 0.0f;
    uint32_t lastWorldStamp = 0; // worldStamp when the description was last brought in step
};
