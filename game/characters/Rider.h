#pragma once
// What can ride a vehicle. The ridden vehicle itself is the character's `ridden`; a rider
// answers mounting, getting off and the fallback dismount of a vehicle that can no longer carry
// it.
class Actor;
class Entity;
class Stream;
class Vehicle;
class WritableStream;

class Rider {
public:
    virtual ~Rider() = default;

    virtual void Mount(Vehicle* vehicle) = 0;
    virtual void Dismount() = 0;
    // The ridden vehicle was killed (or can no longer carry the rider): gets off.
    virtual void OnMountKilled() { Dismount(); }

    // The save record of what a character rides (RiderSave.cpp): a flags byte (1 riding, 2 the
    // vehicle's name follows), the vehicle's position and rotation, then its name when it has
    // properties.
    static void SaveRecord(WritableStream& stream, const Entity* vehicle);
    // Reads the record: vehicle becomes the named object when the record names one (null when
    // it is gone), the offered one when it names none, null when nothing was ridden; the vehicle
    // found gets the saved placement. False (logged) when the record is cut short.
    static bool LoadRecord(Stream& stream, Entity*& vehicle);

protected:
    // The links every rider makes when it has got on: the character rides the vehicle, which
    // hears of its driver; and undoes them, the vehicle releasing its driver (nothing when the
    // character rides nothing).
    static void LinkVehicle(Actor& character, Vehicle* vehicle);
    static void UnlinkVehicle(Actor& character);
};
