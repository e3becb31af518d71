#pragma once
// A chest the player can open (type "Chest"): a model with an interaction component, present
// only by chance, opened through the lock puzzle, paying one roll of loot (an item of its loot
// list, money or experience) and closing or vanishing some time later while the player is far
// away. Its settings come from the template entity its "ChestDef" names. Nothing of it is saved:
// every load rolls its presence anew.
#include "game/objects/InteractionComponent.h"
#include "game/quests/LootList.h"
#include "world/Deco.h"

#include <cstdint>
#include <memory>
#include <vector>

class CollisionBody;
class ItemDef;

// What the game above provides: opening the lock-puzzle menu with its settings (false when no
// gameplay state takes it) and whether the last puzzle was solved. Unset: no puzzle opens and
// none is solved.
struct ChestGameHooks {
    bool (*openLockPuzzle)(int32_t maxMoves, int32_t minMoves, int32_t tries) = nullptr;
    bool (*isLockPuzzleSolved)() = nullptr;
};

// What one opening gives for the drawn value f: the loot entry that won (-1 none), and whether
// the money band and the experience band pay.
struct ChestAward {
    int32_t entry = -1;
    bool money = false;
    bool experience = false;
    bool operator==(const ChestAward&) const = default;
};

class Chest : public Deco, public InteractionComponent {
public:
    static constexpr int32_t StateAbsent = -1;
    static constexpr int32_t StateClosed = 0;
    static constexpr int32_t StatePuzzle = 1;
    static constexpr int32_t StateOpened = 2;
    // Beyond this squared distance of the player (about 141.4 units) a chest may roll again.
    static constexpr float RecheckDistanceSq = 20000.0f;
    // The collision group of the chest's box: solid and not climbable.
    static constexpr uint32_t CollisionGroup = 0x1001;
    static constexpr float DefaultBoxSize = 2.0f;
    static constexpr int32_t TrackingEventType = 14225;
    static constexpr int32_t TrackingChestValue = 4258;
    static constexpr int32_t MoneyText = 734;
    static constexpr int32_t ExperienceText = 735;
    static constexpr int32_t OpenedChestsForAchievement = 200;

    static inline ChestGameHooks gameHooks;
    static inline int32_t typeIndex = 0;

    explicit Chest(const LevelTypeDesc* typeRecord = nullptr);
    ~Chest() override;

    int GetTypeIndex() const override { return typeIndex; }
    const PooledString* GetTypeName() const override;
    void LoadProperties() override;
    void Update(uint32_t elapsedMs) override;
    using InteractionComponent::Update;
    // Nothing is written or read: the chest rolls its presence at every load.
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;
    // Hiding makes the chest inactive; showing an absent chest keeps it hidden.
    void SetHidden(bool hidden) override;
    // The player uses the chest: OnInteract, then the lock puzzle with the chest's settings.
    void Interact() override;
    // The presence roll: present (closed) below the available probability, else absent.
    void RollAvailability();

    // The award for the drawn value f, walking the loot chances in order and then the money and
    // experience bands (both half-open).
    static ChestAward RollAward(int32_t f, const std::vector<float>& chances, int32_t moneyPercent,
                                int32_t xpPercent);

    int32_t GetState() const { return state; }
    bool IsActive() const { return active; }
    bool HasTemplate() const { return hasTemplate; }
    int32_t GetTimer() const { return timer; }
    const LootList& GetLoot() const { return loot; }
    CollisionBody* GetCollisionBody() const { return collisionBody.get(); }

    PooledString closedAnimation;
    PooledString openedAnimation;
    PooledString openAnimation;
    int32_t minMoves = 0;
    int32_t maxMoves = 0;
    int32_t tries = 0;
    int32_t availableProbability = 0;
    int32_t recheckTimer = 0;
    int32_t moneyPercent = 0;
    int32_t minMoney = 0;
    int32_t maxMoney = 0;
    int32_t xpPercent = 0;
    int32_t minXp = 0;
    int32_t maxXp = 0;

private:
    bool ReadTemplate();
    void MakeCollisionBox();
    void SetCollisionEnabled(bool enabled);
    void Open();
    // Pays the roll; the won item's tracking id and category, -1 each without one.
    void PayOut(int32_t& trackingId, int32_t& trackingCategory, int32_t& money);
    float PlayerDistanceSq() const;

    LootList loot;
    std::unique_ptr<CollisionBody> collisionBody;
    int32_t timer = 0;
    int32_t state = StateAbsent;
    bool active = false;
    bool hasTemplate = false;
};
