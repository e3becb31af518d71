/*
 * Makes a new force of the class a letter stands for, to be filled from the template by that
 * force's Read.
 */
#include "fx/particles/ForceFactory.h"

#include "fx/particles/Brownian.h"
#include "fx/particles/Force.h"
#include "fx/particles/Gravity.h"
#include "fx/particles/Magnet.h"
#include "fx/particles/Wind.h"

namespace ps {

std::shared_ptr<ForceBase> MakeForce(uint8_t letter) {
    switch (letter) {
    case 'b':
        return std::make_shared<Brownian>();
    case 'f':
        return std::make_shared<Force>();
    case 'g':
        return std::make_shared<Gravity>();
    case 'm':
        return std::make_shared<Magnet>();
    case 'w':
        return std::make_shared<Wind>();
    // Letters are case-sensitive: 'B' ends here too.
    default:
        return nullptr;
    }
}

} // namespace ps
