#pragma once
// Something the render scene draws: each frame it says whether it wants to be drawn and then
// submits its render items. The fields are its world bounds and the culling facts the scene
// writes and the world's lists read.
#include "engine/core/Vec3.h"

#include <cstdint>

class Renderable {
public:
    // The values of cullState.
    enum CullState : uint8_t { Inside = 0, Culled = 1, Intersecting = 2 };

    Renderable() = default;
    // A copy starts from the defaults and takes only whether it may be culled by distance.
    Renderable(const Renderable& other) : distanceCull(other.distanceCull) {}
    Renderable& operator=(const Renderable&) = delete;
    virtual ~Renderable() = default;

    // Turning invisible tells the renderable first.
    virtual void SetVisible(bool on) {
        if (!on && visible) OnHide();
        visible = on ? 1 : 0;
    }
    // Brings the bounds up to date; false when it does not want to be drawn this frame.
    virtual bool Update() = 0;
    // Submits its render items.
    virtual void Render() = 0;
    // Right after Render.
    virtual void PostRender() = 0;
    // The renderable turned invisible.
    virtual void OnHide() {}

    Vec3 boundsMin{-1.0f, -1.0f, -1.0f}; // world box, for the box refinement
    Vec3 boundsMax{1.0f, 1.0f, 1.0f};
    Vec3 sphereCentre; // in the world
    float sphereRadius = 0.0f;
    float cameraDistance = 0.0f;   // at the last cull test, times the scene's distance scale
    uint8_t cullState = Inside;    // the last cull test's result
    uint8_t visible = 1;           // only visible renderables are updated and drawn
    uint8_t distanceCull = 1;      // may be culled by distance
    uint8_t boxCull = 0;           // an intersecting sphere is refined by the box
    uint8_t attachedElsewhere = 0; // attached to another node
    uint8_t carriesAttachment = 0; // another node is attached to it
};
