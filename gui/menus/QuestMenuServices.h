#pragma once
// What the quest log and the quest offer ask of the gameplay state above them: leaving or
// stopping the current quest, the objective it follows, the offered linker and the offer's
// result. The game installs its implementation; without one the base answers as a game with no
// quest screen open, so that the menus run on their own in tools and tests.
#include <cstdint>
#include <memory>

class QuestLinker;

class QuestMenuServices {
public:
    QuestMenuServices() = default;
    QuestMenuServices(const QuestMenuServices&) = delete;
    QuestMenuServices& operator=(const QuestMenuServices&) = delete;
    virtual ~QuestMenuServices() = default;

    // The installed services, or a shared base that does nothing.
    static QuestMenuServices& Get();
    // Owns the services from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<QuestMenuServices> services);

    // The quest log. Whether the player may leave the running quest now: no quest screen
    // open, the scripts' exit-quest switch on, not busy and no race start about to end.
    virtual bool CanLeaveQuest() const { return false; }
    // Stops the quest through its linker (the result screen opens in the failed outcome).
    virtual void StopQuest(QuestLinker* /*linker*/, int32_t /*flag*/) {}
    // The objective the play follows: a quest step, or a linker the play is tied to.
    virtual bool HasCurrentStep() const { return false; }
    virtual void ClearCurrentStep() {}
    virtual bool HasLinkedQuest() const { return false; }
    virtual void ClearLinkedQuest() {}

    // The quest offer: the linker offered, or null.
    virtual QuestLinker* GetOfferedLinker() const { return nullptr; }
    virtual bool IsFreeItemPending() const { return false; }
    // The scripts' close-quest-interface switch.
    virtual bool IsOfferCloseAllowed() const { return true; }
    // The offer screen is gone, accepted or not; the accepted flag is what the waiting script
    // reads.
    virtual void OnQuestOfferClosed(bool /*accept*/, bool /*confirm*/, bool /*save*/) {}
    virtual void SetOfferAccepted(bool /*accepted*/) {}
    virtual void SaveQuests() {}
    virtual void SaveCommon() {}
};
