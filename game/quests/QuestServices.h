#pragma once
// What the quest objects ask of the game above them: the progress and common saves, level
// changes, the last-level file, the quests' named timers, the tracking queue and the host's
// trophies. The game installs its implementation (a subclass); without one the quests reach this
// base, whose operations do nothing, so that quests run on their own in tools and tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QuestServices {
public:
    QuestServices() = default;
    QuestServices(const QuestServices&) = delete;
    QuestServices& operator=(const QuestServices&) = delete;
    virtual ~QuestServices() = default;

    // The installed services, or a shared base that does nothing.
    static QuestServices& Get();
    // Owns the services from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<QuestServices> services);

    // The loaded level's progress, with the objects queued for destruction.
    virtual void SaveProgress() {}
    virtual void SaveCommon() {}
    // The level change to the level of that name becomes the current game state.
    virtual void ChangeLevel(const std::string& /*name*/) {}
    // The level name that "save_llvl" holds, or "" when it holds none; reading it changes no
    // save.
    virtual std::string GetLastLevelName() { return std::string(); }
    // The accumulated seconds of the named timer; false when there is no such timer.
    virtual bool GetTimerSeconds(const std::string& /*name*/, float& /*seconds*/) { return false; }
    // Queues an event of that type with its values (zeros are left out) under the type's keys.
    virtual void SendTrackingEvent(int32_t /*type*/, const std::vector<int32_t>& /*values*/) {}
    // Tells the host that the trophy of that index was earned.
    virtual void NotifyTrophy(int32_t /*trophy*/) {}
};
