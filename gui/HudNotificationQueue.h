#pragma once
// The HUD's queue of notifications, drawn on the page built from interface level 23.
#include "engine/core/InstanceHolder.h"

class HudNotificationQueue : public InstanceHolder<HudNotificationQueue> {
public:
    static constexpr int PageLevel = 23;

    void CreatePage() { pageCreated = true; }
    bool HasPage() const { return pageCreated; }
    // Empties the queue.
    void Reset() {}

private:
    bool pageCreated = false;
};
