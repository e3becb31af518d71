#pragma once
// The box of a placed model object (turrets, interactibles, chests): the model's own box,
// scaled with the object, turned once by the object's rotation and centred on the box's centre
// as the object places it; a cube at the object's position without a model.
#include "engine/core/Vec3.h"

class CollisionBody;
class Deco;
class ModelInstance;
struct Quat;

// The centre of the model's world-space bounding box.
Vec3 ModelBoundsCentre(const ModelInstance& model);
// The model's own box for an object at origin turned by rotation: centre (in world space) and
// size (scaled, not turned). The world-space bounding box when the model has no meshes. The
// model's node tree must be current.
void ModelOwnBox(const ModelInstance& model, const Vec3& origin, const Quat& rotation, Vec3& centre,
                 Vec3& size);
// Places, turns and sizes the body and refreshes it; the model's node tree is brought up to date
// first.
void PlaceModelBox(CollisionBody& body, const Deco& object, float edgeWithoutModel);
