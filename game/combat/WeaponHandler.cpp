#include "game/combat/WeaponHandler.h"

#include "scene/graph/SceneNode.h"

#include <algorithm>

void WeaponHandler::AttachModel(SceneNode* model, SceneNode* characterNode) {
    if (!model) return;
    model->AttachTo(characterNode);
    if (std::find(attached.begin(), attached.end(), model) == attached.end()) {
        attached.push_back(model);
    }
}

void WeaponHandler::DetachAllModels() {
    for (SceneNode* model : attached) model->AttachTo(nullptr);
    attached.clear();
}
