#pragma once
// What can ride a vehicle. The ridden vehicle itself is the character's `ridden`; a rider
// answers mounting, getting off and the fallback dismount of a vehicle that can no longer carry
// it.
class Vehicle;

class Rider {
public:
    virtual ~Rider() = default;

    virtual void Mount(Vehicle* vehicle) = 0;
    virtual void Dismount() = 0;
    // The vehicle cannot carry the rider any more (it died or was taken away).
    virtual void FallBackDismount() = 0;
};
