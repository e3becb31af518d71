#pragma once
// The force of a template's force record letter.
#include "fx/particles/ParticleForce.h"

#include <memory>

namespace ps {

// 'b', 'f', 'g', 'm' or 'w' with its force's defaults; null for a letter that names none.
std::shared_ptr<ForceBase> MakeForce(uint8_t letter);

} // namespace ps
