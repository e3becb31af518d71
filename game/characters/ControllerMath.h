#pragma once
// Small routines of the player's controller: the yaw clamp of the body, quaternion helpers of
// the look, the stick's world rotation, the damage indicators' direction classes, the gauge
// colour, the busy-state test, a key-release request, the tutorial-once rule and the host code
// of the promotion screen. Quaternions are (x, y, z, w); +z is up.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class ActorStateDef;
class AnimatedGauge;
class Entity;
class InputState;

// The rotation without roll and with its yaw brought into [minYaw, maxYaw] (radians, any whole
// turn of the yaw that fits keeps it); q itself when neither changed.
Quat ClampYawToRange(const Quat& q, float minYaw, float maxYaw);
// Scaled to unit length unless its squared length is exactly 1 (or 0).
void NormalizeQuaternion(Quat& q);
// The rotation by -angle about the unit axis.
Quat AxisAngleInverse(const Vec3& axis, float angle);
// The rotation about +z whose forward axis (the image of -y) is the world direction of a stick
// at stickAngle under a camera at cameraYaw.
Quat YawFromPad(float cameraYaw, float stickAngle);

// Where an object stands: a character's node, else the object's own position (the origin
// without one).
Vec3 StandingPoint(const Entity& entity);

// The damage indicators' classes of where a point lies from the player, seen by the camera.
enum class HitDirection : int32_t { Front = 0, Left = 1, Back = 2, Right = 3 };
// Measured in the ground plane; an exact diagonal counts as front or back.
HitDirection ClassifyDirection(const Vec3& point, const Vec3& playerPosition,
                               const Vec3& cameraForward, const Vec3& cameraRight);

// Each component x 255 within 0..255, over the half-transparent black of the HUD.
void SetGaugeColour(AnimatedGauge& gauge, float r, float g, float b);
// States in which the player is busy: uncontrolled and hurt ones, and the driving states of
// actions 44 to 46.
bool IsBusyState(const ActorStateDef& state);
// The next input update reports the key released; false for a key outside 0..63.
bool QueueKeyRelease(InputState& input, int32_t key);
// Whether tutorial n is still to be shown: its bit is clear in shownBits, or it is tutorial 1
// in tutorial mode. n outside 0..31 never is.
bool IsTutorialNew(uint32_t shownBits, bool tutorialMode, int32_t n);
// The host's code of a language index; languages outside the table take code 0.
int32_t PromotionHostCode(int32_t language);
