#include "fx/ParticleEffectPool.h"

#include "engine/core/DataReader.h"
#include "world/EntityProperty.h"

namespace {

// Bytes of the fixed parts of a template emitter.
constexpr uint32_t KeySize = 44;
// Start angles, random spin flag, orientation, auxiliary scale.
constexpr uint32_t DefinitionHead = 4 + 4 + 1 + 4 + 4;
// Fade near and far, auxiliary value and flag.
constexpr uint32_t DefinitionTail = 4 + 4 + 4 + 1;
// Cycle, two window bounds, loop flag, offset, count, speed, fill flag, radius, spread, rotation.
constexpr uint32_t ShapeSize = 4 + 4 + 4 + 1 + 12 + 4 + 4 + 4 + 4 + 4 + 16;
// Passes carry a parameter, a texture, a blend and a double-face block.
constexpr uint32_t BlocksPerPass = 4;

// The body size of a force record by its letter; an unknown letter has no body.
uint32_t ForceSize(uint8_t letter) {
    switch (letter) {
    case 'g':
        return 4;
    case 'w':
    case 'f':
    case 'm':
        return 20;
    case 'b':
        return 16;
    default:
        return 0;
    }
}

// A values-only property block, read and dropped.
bool SkipValueBlock(DataReader& in) {
    EntityProperty block;
    return block.ReadValuesOnly(in);
}

} // namespace

bool ParticleEffectPool::Load(DataReader& in) {
    uint16_t emitters = 0;
    if (!in.I32(id) || !in.String(name) || !in.U16(emitters)) return false;
    emitterCount = emitters;
    for (uint32_t e = 0; e < emitterCount; ++e) {
        if (!ReadEmitter(in)) return false;
    }
    return true;
}

bool ParticleEffectPool::ReadEmitter(DataReader& in) {
    uint32_t keyCount = 0;
    if (!in.Skip(DefinitionHead) || !in.U32(keyCount) ||
        !in.CanHold(keyCount, KeySize, "particle keys") || !in.Skip(keyCount * KeySize))
        return false;
    if (!SkipValueBlock(in)) return false; // technique
    uint16_t passCount = 0;
    if (!in.U16(passCount)) return false;
    for (uint32_t p = 0; p < uint32_t(passCount) * BlocksPerPass; ++p) {
        if (!SkipValueBlock(in)) return false;
    }
    uint8_t shape = 0;
    if (!in.Skip(DefinitionTail) || !in.U8(shape)) return false;
    if ((shape == 'd' || shape == 's') && !in.Skip(ShapeSize)) return false;
    uint32_t forceCount = 0;
    if (!in.U32(forceCount) || !in.CanHold(forceCount, 1, "particle forces")) return false;
    for (uint32_t f = 0; f < forceCount; ++f) {
        uint8_t letter = 0;
        if (!in.U8(letter) || !in.Skip(ForceSize(letter))) return false;
    }
    return true;
}
