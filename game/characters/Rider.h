#pragma once
// What can ride a vehicle. The ridden vehicle itself is the character's `ridden`; a rider
// answers mounting, getting off and the fallback dismount of a vehicle that can no longer carry
// it.
class Actor;
class Vehicle;

class Rider {
public:
    virtual ~Rider() = default;

    virtual void Mount(Vehicle* vehicle) = 0;
    virtual void Dismount() = 0;
    // The vehicle cannot carry the rider any more (it died or was taken away).
    virtual void FallBackDismount() = 0;

protected:
    // The links every rider makes when it has got on: the character rides the vehicle, which
    // hears of its driver; and undoes them, the vehicle releasing its driver (nothing when the
    // character rides nothing).
    static void LinkVehicle(Actor& character, Vehicle* vehicle);
    static void UnlinkVehicle(Actor& character);
};
