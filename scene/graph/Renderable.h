#pragma once
// Something the render scene draws: each frame it says whether it wants to be drawn and then
// submits its render items. The fields are the culling facts the scene writes and the world's
// lists read.
#include "engine/core/Vec3.h"

#include <cstdint>

class Renderable {
public:
    // The values of cullState.
    enum CullState : uint8_t { Inside = 0, Culled = 1, Intersecting = 2 };

    virtual ~Renderable() = default;
    // Brings the bounds up to date; false when it does not want to be drawn this frame.
    virtual bool Update() = 0;
    // Submits its render items.
    virtual void Render() = 0;
    // Right after Render.
    virtual void PostRender() = 0;

    Vec3 sphereCentre; // in the world
    float sphereRadius = 0.0f;
    float cameraDistance = 0.0f;   // at the last cull test
    uint8_t cullState = Inside;    // the last cull test's result
    uint8_t visible = 1;           // only visible renderables are updated and drawn
    uint8_t attachedElsewhere = 0; // attached to another node
    uint8_t carriesAttachment = 0; // another node is attached to it
};
