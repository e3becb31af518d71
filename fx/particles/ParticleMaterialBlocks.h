#pragma once
// The material blocks of a particle definition: technique, then per pass a parameter, a
// texture, a blend and a double-face block, each a values-only property block.
#include <cstdint>

class DataReader;
class Material;

namespace ps {

// Reads the technique block and the pass records and binds them to the material. Passes and
// samplers beyond the technique's are read and ignored, logged. False when a block is malformed
// or the record ends early.
bool ReadMaterialBlocks(DataReader& in, Material& material);

} // namespace ps
