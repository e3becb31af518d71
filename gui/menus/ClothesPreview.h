#pragma once
// The inventory's preview of the player in the clothes picked. The model comes with the
// inventory's screen; releasing it lets the level's models go with the level.
#include <cstdint>

class ClothesPreview {
public:
    void Release() {
        loaded = false;
        ++releases;
    }
    bool IsLoaded() const { return loaded; }
    int32_t GetReleases() const { return releases; }

private:
    bool loaded = false;
    int32_t releases = 0;
};
