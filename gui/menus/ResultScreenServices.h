#pragma once
// What the quest result and level-up screens ask of the gameplay state: the quest it shows and
// its outcome, the answers it takes back, the player's level and health, the saves and the
// follow-up prompts. The game installs its implementation; without one the screens reach this
// base, which answers as if no quest were shown.
#include <cstdint>
#include <memory>
#include <string>

class ItemDef;
class QuestLinker;

class ResultScreenServices {
public:
    ResultScreenServices() = default;
    ResultScreenServices(const ResultScreenServices&) = delete;
    ResultScreenServices& operator=(const ResultScreenServices&) = delete;
    virtual ~ResultScreenServices() = default;

    static ResultScreenServices& Get();
    // Owns the services from now on; null removes them.
    static void Install(std::unique_ptr<ResultScreenServices> services);

    // The linker of the quest the result screen shows, or null.
    virtual QuestLinker* GetCurrentLinker() const { return nullptr; }
    // A quest ended (finished or stopped) and whether it finished.
    virtual bool HasQuestResult() const { return false; }
    virtual bool IsQuestCompleted() const { return false; }
    // The quest screens are skipped (the tutorial's quests end at once).
    virtual bool IsQuestScreensMode() const { return false; }
    virtual void OnQuestOfferClosed(bool /*accept*/, bool /*confirm*/, bool /*save*/) {}
    virtual void SetRetryAccepted(bool /*accepted*/) {}
    virtual void FinishQuest(QuestLinker* /*linker*/) {}
    virtual void ClearReofferFlag() {}
    // The follow-up prompt is asked for once no menu is open.
    virtual void RequestFollowUpPopup() {}
    virtual void OpenEquipmentFromQuest() {}
    virtual void OpenShopAtItem(const ItemDef* /*item*/) {}

    // The player: its 0-based level, its maximum health, riding, revival, the quest's place.
    virtual int32_t GetPlayerLevel() const { return 0; }
    virtual float GetPlayerMaxHealth() const { return 0; }
    virtual void DismountIfRiding() {}
    virtual void RevivePlayer() {}
    // The player's current interaction becomes the quest location's (none when null).
    virtual void SetQuestInteraction(QuestLinker* /*linker*/) {}
    virtual void ClearMinimapMarkers() {}
    virtual void SaveCommon() {}
    virtual void SaveQuests() {}
    virtual void DrawHud() {}

    // The follow-up prompts: the finished-quest count and the two offers' switches.
    virtual int32_t GetCompletedQuestCount() const { return 0; }
    virtual bool IsRateOfferEnabled() const { return false; }
    virtual bool IsNotificationOfferEnabled() const { return false; }
    // The build's game id, compared with the rate prompt's configured one.
    virtual std::string GetGameId() const { return std::string(); }
};
