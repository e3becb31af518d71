/*
 * Copies both axes out of the current render scene, or reports that there is none.
 */
#include "fx/particles/SceneAxes.h"

#include "scene/graph/RenderScene.h"

bool CurrentSceneAxes(Vec3& forward, Vec3& up) {
    const RenderScene* scene = RenderScene::GetInstance();
    if (!scene) return false;
    forward = scene->GetForwardAxis();
    up = scene->GetUpAxis();
    return true;
}
