#pragma once
// The box of a placed model object that the player can use (interactibles, chests): centred on
// the model's bounding box with the box's size, both in world space (they carry the placement
// and the scale already), turned by the object's rotation; a cube at the object's position
// without a model.
#include "engine/core/Vec3.h"

class CollisionBody;
class Deco;
class ModelInstance;

// The centre of the model's world-space bounding box.
Vec3 ModelBoundsCentre(const ModelInstance& model);
// Places, turns and sizes the body and refreshes it.
void PlaceModelBox(CollisionBody& body, const Deco& object, float edgeWithoutModel);
