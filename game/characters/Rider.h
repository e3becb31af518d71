#pragma once
// What can ride a vehicle. The ridden vehicle itself is the character's `ridden`; a rider
// answers mounting, getting off and the fallback dismount of a vehicle that can no longer carry
// it. The character is the object that contains the rider (a Player or an AI character).
#include "engine/core/Vec3.h"

#include <cstdint>

class Actor;
class Entity;
struct ModelDummy;
struct Quat;
class SceneNode;
class Stream;
struct Transform;
class Vehicle;
class WritableStream;

class Rider {
public:
    // The get-on actions at the right, left and back mount points, and after a horse call (at
    // the left one); the get-off actions on the right and left side, and their alternatives.
    static constexpr int32_t MountRightAction = 81;
    static constexpr int32_t MountLeftAction = 82;
    static constexpr int32_t MountBackAction = 83;
    static constexpr int32_t MountCalledAction = 90;
    static constexpr int32_t GetOffRightAction = 84;
    static constexpr int32_t GetOffLeftAction = 85;
    static constexpr int32_t AltGetOffRightAction = 86;
    static constexpr int32_t AltGetOffLeftAction = 87;

    virtual ~Rider() = default;

    virtual void Mount(Vehicle* vehicle) = 0;
    virtual void Dismount() = 0;
    // The ridden vehicle was killed (or can no longer carry the rider): gets off.
    virtual void OnMountKilled() { Dismount(); }

    // Starts getting on: the character plays the get-on action of the vehicle's mount point
    // nearest to it (ties go to the first of right, left, back; leftOnly takes the left one
    // with action 90), hangs on that point and rides the vehicle from now on. Nothing without
    // a character, a vehicle or a mount point.
    static void BeginMount(Actor* character, Vehicle* vehicle, bool leftOnly);
    // Gets the character off on a side where it fits (left with 85, then right with 84; the
    // alternative get-off tries 87 and 86, right first when asked); with no side free it gets
    // off at once. Nothing when the character rides nothing.
    static void GetOffToSide(Actor* character, bool alternative, bool rightFirst);
    // Places, or turns, the ridden vehicle (scripts and races); nothing when not riding, and a
    // zero direction turns nothing.
    void SetMountPosition(const Vec3& point);
    void SetMountDirection(const Vec3& direction);

    // The save record of what a character rides (RiderSave.cpp): a flags byte (1 riding, 2 the
    // vehicle's name follows), the vehicle's position and rotation, then its name when it has
    // properties.
    static void SaveRecord(WritableStream& stream, const Entity* vehicle);
    // Reads the record: vehicle becomes the named vehicle when the record names one (null when
    // it is gone or is no vehicle), the offered one when it names none, null when nothing was
    // ridden; the vehicle found gets the saved placement. False (logged) when the record is cut
    // short.
    static bool LoadRecord(Stream& stream, Vehicle*& vehicle);
    // The seat ("Ride_Dummy") of the vehicle's model, or null.
    static const ModelDummy* FindSeat(const Vehicle& vehicle);

protected:
    // The links every rider makes when it has got on: the character rides the vehicle, which
    // hears of its driver; and undoes them, the vehicle releasing its driver (nothing when the
    // character rides nothing).
    static void LinkVehicle(Actor& character, Vehicle* vehicle);
    static void UnlinkVehicle(Actor& character);

    // The character's model hangs on the seat, its own placement (placement, the character's
    // transform) the seat's origin facing the render scene's forward axis; noChildren as
    // Entity::OnTransformChanged takes it.
    static void TakeSeat(Actor& character, Transform& placement, const ModelDummy& seat,
                         bool noChildren);
    // Where a rider gets off: at the mount point it got on by, else beside the vehicle at its
    // body's radius along the vehicle's x axis; where the vehicle lies when it is dead or dying.
    static Vec3 GetOffPoint(const Vehicle& vehicle, SceneNode* mountPoint);
    // The model leaves the seat and the character (placement, its transform) stands at point
    // facing rotation, drawn again with its shadow.
    static void LeaveSeat(Actor& character, Transform& placement, const Vec3& point,
                          const Quat& rotation);
    // The leap off a vehicle lasts from LeapMinMs to below LeapMaxMs and carries its speed on.
    static constexpr int32_t LeapMinMs = 1000;
    static constexpr int32_t LeapMaxMs = 2000;
    static float LeapDistance(float speed, int32_t durationMs);

private:
    // The vehicle the character that contains this rider rides, or null.
    Vehicle* RiddenVehicle() const;
};
