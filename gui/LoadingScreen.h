#pragma once
// The loading screen: a background and a spinner, loaded while a level loads.
#include "engine/core/InstanceHolder.h"

class LoadingScreen : public InstanceHolder<LoadingScreen> {
public:
    void Load() { loaded = true; }
    void Draw() {
        if (loaded) ++drawCount;
    }
    void Release() { loaded = false; }
    bool IsLoaded() const { return loaded; }
    int GetDrawCount() const { return drawCount; }

private:
    bool loaded = false;
    int drawCount = 0;
};
