#pragma once
// Adjusts bones of an animated model after each sampled pose (heads and spines turning toward a
// target). The characters' controllers derive from it; the model holds a share of one.
class AnimatedModelInstance;

class BoneController {
public:
    virtual ~BoneController() = default;

    // The controller was installed on instance (set before the call).
    virtual void Bind() {}
    // A new animation was bound to the instance.
    virtual void OnAnimationBound() {}
    // After sampling, before the node matrices are rebuilt.
    virtual void Update() {}

    // The model the controller is installed on; null when none.
    AnimatedModelInstance* instance = nullptr;
};
