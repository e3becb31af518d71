#pragma once
// The convoy groups of a level; the world creates it empty and owns it. The groups come with
// the convoy code.
#include <cstdint>

class GroupManager {
public:
    // Per logic step while the level is playable.
    void Update() { ++updateCount; }
    // At the end of loading: the walk over the groups starts again at the first.
    void ResetCount() { cursor = 0; }
    int32_t GetCursor() const { return cursor; }
    uint32_t GetUpdateCount() const { return updateCount; }

private:
    int32_t cursor = 0;
    uint32_t updateCount = 0;
};
