#pragma once
// Spawn areas whose links the test sets and marks taken.
#include "game/objects/NPCSpawnArea.h"

#include <cstdint>
#include <vector>

struct LinkedSpawnArea : NPCSpawnArea {
    // The links, each already handed to a character.
    void Take(std::vector<uint32_t> ids) {
        links = std::move(ids);
        takenLinks = links.size() >= 32 ? ~0u : (1u << links.size()) - 1u;
        takenCount = int32_t(links.size());
    }
};
