#pragma once
// What the player's progression asks of the game above it at a level-up: the gameplay state's
// level-up screen, the common save, the level-up timer and the tracking queue. The game installs
// its implementation (a subclass); without one the player reaches this base, whose operations do
// nothing, so that the player runs on its own in tools and tests.
#include <cstdint>
#include <memory>

class PlayerServices {
public:
    PlayerServices() = default;
    PlayerServices(const PlayerServices&) = delete;
    PlayerServices& operator=(const PlayerServices&) = delete;
    virtual ~PlayerServices() = default;

    // The installed services, or a shared base that does nothing.
    static PlayerServices& Get();
    // Owns the services from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<PlayerServices> services);

    // The gameplay state shows the level-up screen and plays its sound.
    virtual void AnnounceLevelUp() {}
    virtual void SaveCommon() {}
    // The whole seconds the level-up timer counted since the last level-up, restarting it; 0
    // when there is no such timer.
    virtual int32_t RestartLevelUpTimer() { return 0; }
    // Queues an event of that type with its values (zeros are left out) under the type's keys.
    virtual void SendTrackingEvent(int32_t /*type*/, int32_t /*first*/, int32_t /*second*/,
                                   int32_t /*third*/) {}
};
