#pragma once
// The HUD's queue of notifications, drawn on the page built from interface level 23.
class HudNotificationQueue {
public:
    static constexpr int PageLevel = 23;

    HudNotificationQueue();
    ~HudNotificationQueue();
    HudNotificationQueue(const HudNotificationQueue&) = delete;
    HudNotificationQueue& operator=(const HudNotificationQueue&) = delete;

    static HudNotificationQueue* GetInstance() { return instance; }

    void CreatePage() { pageCreated = true; }
    bool HasPage() const { return pageCreated; }
    // Empties the queue.
    void Reset() {}

private:
    static HudNotificationQueue* instance;

    bool pageCreated = false;
};
