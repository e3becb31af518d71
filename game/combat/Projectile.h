#pragma once
// A projectile in flight, as far as a hit needs it: the definition it was launched from. Its
// flight comes with the projectile pool.
class projectileDef;

class Projectile {
public:
    const projectileDef* definition = nullptr;
};
