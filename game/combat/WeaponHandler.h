#pragma once
// A character's weapons as far as its models go: the weapon models attached to its nodes.
#include <cstddef>
#include <vector>

class SceneNode;

class WeaponHandler {
public:
    // Attaches the weapon model's node to the character's node (a hand or a holster).
    void AttachModel(SceneNode* model, SceneNode* characterNode);
    // Detaches every weapon model the character carries.
    void DetachAllModels();
    size_t GetAttachedCount() const { return attached.size(); }

private:
    std::vector<SceneNode*> attached; // not owned
};
