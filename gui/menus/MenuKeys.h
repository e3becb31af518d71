#pragma once
// The hardware keys of the key-driven menus: while the pause hub, the achievements browser or
// the extras hub is the top menu, its direction and confirm keys reach its key handler.
#include <cstdint>

namespace MenuKeys {

// Hands a released key to the key handler of the top menu of that id; false when neither the
// menu nor the key is one of them.
bool Route(int32_t topMenuId, int32_t key);

} // namespace MenuKeys
