#pragma once
// Something the render scene draws: each frame it hands its render items to the renderer. The
// fields are the culling and attachment facts that the world's lists read.
#include "engine/core/Vec3.h"

#include <cstdint>

class Renderer;

class Renderable {
public:
    virtual ~Renderable() = default;
    // Submits the render items of this frame.
    virtual void Submit(Renderer& renderer) = 0;

    uint8_t culled = 0;          // the last visibility test: 1 = culled
    float cameraDistance = 0.0f; // distance from the camera at that test
    Vec3 boundingCentre;         // in the world
    float boundingRadius = 0.0f;
    uint8_t attachedElsewhere = 0; // attached to another node
    uint8_t carriesAttachment = 0; // another node is attached to it
};
