/*
 * Runs a chest that may or may not be there: a random roll shows it closed or leaves it absent,
 * and a timer rolls again once the player is far enough away. Interact hands over to a lock puzzle
 * whose outcome Update polls; a solved one leads to Open, which draws the award and pays it out.
 * What is seen depends on both the state from the roll and the active flag, which follows
 * SetHidden. While active is false Update does nothing, so the timer stands still too.
 */
#include "game/objects/Chest.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/PooledString.h"
#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "game/characters/Player.h"
#include "game/objects/LodCutoff.h"
#include "game/objects/ModelBox.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "game/quests/QuestServices.h"
#include "gui/FloatingTextManager.h"
#include "gui/GameScreens.h"
#include "gui/HudNotificationQueue.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "sound/SoundManager.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <string>

namespace {

constexpr int32_t MoneyTextStyle = 4;
constexpr int32_t ExperienceTextStyle = 1;
// The HUD notification of the money a chest gave.
constexpr int16_t MoneyNoticeKind = 4;
constexpr int32_t MoneyNoticeText = 767;
constexpr int16_t MoneyNoticeValue = 79;

const char* const OpenSound = "sfx_obj_chest_open";
const char* const LootSound = "sfx_ui_pickup_loot";

void PlayAt(const char* label, const Vec3& at) {
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(PooledString(label), at, 0);
}

// The text formatted with the amount; a refused or missing text shows the bare number.
std::string AmountText(int32_t textId, int32_t amount) {
    const TextTable* table = TextTable::GetInstance();
    const char* format = table ? table->GetText(textId) : nullptr;
    std::string out;
    if (!format || !CheckedFormat(out, format, "d", amount)) out = std::to_string(amount);
    return out;
}

} // namespace

Chest::Chest(const LevelTypeDesc* typeRecord) : Deco(typeRecord) {}

Chest::~Chest() {
    if (collisionBody) {
        // The body leaves the world before it is freed, or the world would keep a dangling
        // pointer, and it is removed only from the world that holds it.
        if (CollisionWorld* world = CollisionWorld::GetInstance();
            world && collisionBody->world == world)
            world->RemoveObject(collisionBody.get());
        collisionBody.reset();
    }
}

const PooledString* Chest::GetTypeName() const {
    static const PooledString name("Chest");
    return &name;
}

void Chest::LoadProperties() {
    Deco::LoadProperties();
    InteractionComponent::Init(this, true);
    // Read before the roll, which needs the template's probability and closed animation.
    hasTemplate = ReadTemplate();
    MakeCollisionBox();
    if (!hasTemplate) {
        // Nothing to open: hidden, absent and inert.
        active = false;
        state = StateAbsent;
        Deco::SetHidden(true);
        SetCollisionEnabled(false);
        return;
    }
    // Set before the roll, which shows the chest only when it is active.
    active = true;
    RollAvailability();
}

// Fails only when the link is missing or names no object. A missing LOD entry or model is skipped
// and the template still counts as read.
bool Chest::ReadTemplate() {
    static const PooledString defName("ChestDef"), openedName("OpenedAnimation"),
        closedName("ClosedAnimation"), openName("OpenAnimation"), minMovesName("MinMoves"),
        maxMovesName("MaxMoves"), triesName("Tries"), probabilityName("AvailableProbability"),
        recheckName("RecheckTimer"), moneyName("MoneyPercent"), minMoneyName("MinMoneyAmount"),
        maxMoneyName("MaxMoneyAmount"), xpName("xpPercent"), minXpName("MinXpAmount"),
        maxXpName("MaxXpAmount"), lodName("LodCutoff"), lootName("itemsLoot");
    uint32_t templateId = 0;
    if (!GetLinkProperty(defName, templateId) || templateId == 0) return false;
    World* world = World::GetInstance();
    const Entity* def = world ? world->entities.FindById(templateId) : nullptr;
    if (!def) return false;
    def->GetStringProperty(openedName, openedAnimation);
    def->GetStringProperty(closedName, closedAnimation);
    def->GetStringProperty(openName, openAnimation);
    def->GetIntProperty(minMovesName, minMoves);
    def->GetIntProperty(maxMovesName, maxMoves);
    def->GetIntProperty(triesName, tries);
    def->GetIntProperty(probabilityName, availableProbability);
    def->GetIntProperty(recheckName, recheckTimer);
    def->GetIntProperty(moneyName, moneyPercent);
    def->GetIntProperty(minMoneyName, minMoney);
    def->GetIntProperty(maxMoneyName, maxMoney);
    def->GetIntProperty(xpName, xpPercent);
    def->GetIntProperty(minXpName, minXp);
    def->GetIntProperty(maxXpName, maxXp);
    if (const EntityProperty* lod = def->FindProperty(lodName); lod && lod->GetCount() > 0)
        if (const auto* cutoff = dynamic_cast<const LodCutoff*>(lod->GetObject(0)))
            if (ModelInstance* shown = GetModelInstance()) cutoff->Apply(shown);
    loot.CopyFromTemplate(def->FindProperty(lootName));
    return true;
}

void Chest::MakeCollisionBox() {
    collisionBody = std::make_unique<CollisionBody>(CollisionBody::KindBox, CollisionGroup);
    collisionBody->owner = static_cast<Entity*>(this);
    // Shaped before it is added, so the world does not receive an unplaced box.
    PlaceModelBox(*collisionBody, *this, DefaultBoxSize);
    if (CollisionWorld* world = CollisionWorld::GetInstance())
        world->AddObject(collisionBody.get());
}

void Chest::SetCollisionEnabled(bool enabled) {
    // An unchanged flag returns early, so the world is told only of real changes.
    if (!collisionBody || collisionBody->enabled == enabled) return;
    collisionBody->enabled = enabled;
    collisionBody->UpdateInWorld();
}

void Chest::RollAvailability() {
    const int32_t r = RandomInt(0, 100);
    // With a probability of 30, a roll of 29 gives a closed chest and a roll of 30 an absent one.
    if (r >= availableProbability) {
        // Deco's version is called because Chest::SetHidden would also clear active, and Update
        // would then stop rolling.
        Deco::SetHidden(true);
        SetCollisionEnabled(false);
        ClearActiveInteractionIfCurrent();
        state = StateAbsent;
        return;
    }
    if (active) {
        Deco::SetHidden(false);
        SetCollisionEnabled(true);
    }
    // An opened chest that passes a later roll comes back closed, ready to be opened again.
    state = StateClosed;
    PlayAnimation(closedAnimation, true);
}

void Chest::SetHidden(bool hidden) {
    if (hidden) {
        active = false;
        Deco::SetHidden(true);
        SetCollisionEnabled(false);
        ClearActiveInteractionIfCurrent();
        return;
    }
    // A chest without its template stays inert.
    if (!hasTemplate) return;
    active = true;
    // A chest the roll left absent stays unseen; being active again, it can appear at a later
    // roll.
    if (state == StateAbsent) return;
    Deco::SetHidden(false);
    SetCollisionEnabled(true);
}

void Chest::Interact() {
    FireOnInteract();
    // The next Update polls the puzzle, and unless it is solved by then the state falls back to
    // closed.
    state = StatePuzzle;
    if (gameHooks.openLockPuzzle) gameHooks.openLockPuzzle(maxMoves, minMoves, tries);
}

float Chest::PlayerDistanceSq() const {
    const World* world = World::GetInstance();
    const Entity* player = world ? world->GetPlayer() : nullptr;
    const Vec3* at = player ? player->GetPosition() : nullptr;
    const Vec3* own = GetPosition();
    if (!at || !own) return FarDistanceSq;
    // Squared, to compare with RecheckDistanceSq without taking a root: an offset of (3, 4, 0)
    // gives 25.
    const float dx = at->x - own->x, dy = at->y - own->y, dz = at->z - own->z;
    return dx * dx + dy * dy + dz * dz;
}

void Chest::Update(uint32_t elapsedMs) {
    if (!active) return;
    switch (state) {
    case StateClosed:
        Deco::Update(elapsedMs);
        InteractionComponent::Update();
        break;
    case StatePuzzle:
        if (gameHooks.isLockPuzzleSolved && gameHooks.isLockPuzzleSolved())
            Open();
        else
            state = StateClosed;
        break;
    case StateOpened: {
        Deco::Update(elapsedMs);
        const AnimatedModelInstance* shown = GetModel();
        const AnimationPlayer* player = shown ? shown->player.get() : nullptr;
        // The name test keeps the opened animation from being started again once it is playing.
        if (player && player->finished && GetAnimationName() != openedAnimation)
            PlayAnimation(openedAnimation, true);
        break;
    }
    default:
        break;
    }
    timer += int32_t(elapsedMs);
    // Both conditions must hold, so the chest does not change close to the player. With a
    // recheckTimer of 60000 and the player nearby, the timer runs on past 60000 and the roll comes
    // on the first step that finds the player beyond the distance.
    if (timer > recheckTimer && PlayerDistanceSq() > RecheckDistanceSq) {
        timer = 0;
        RollAvailability();
    }
}

// Walks f down through the item chances, then the money share, then the experience share. With
// chances 20 and 30, money 40 and experience 10, f = 60 loses 20 and 30, and the 10 left is below
// 40: money. f = 95 leaves 45, which is 5 past the money share and below 10: experience.
ChestAward Chest::RollAward(int32_t f, const std::vector<float>& chances, int32_t moneyPercent,
                            int32_t xpPercent) {
    ChestAward award;
    for (size_t i = 0; i < chances.size(); ++i) {
        if (float(f) < chances[i]) {
            // Leaving the loop keeps f as it is, so the money and experience tests below still
            // run. With the same numbers, f = 35 becomes 15, picks entry 1 and, being below 40,
            // gives money as well.
            award.entry = int32_t(i);
            break;
        }
        // Truncated to a whole number. A remainder of 0 ends the search without an award, as f =
        // 20 does with a first chance of 20.
        f = int32_t(float(f) - chances[i]);
        if (f <= 0) return award;
    }
    if (f <= 0) return award;
    if (f < moneyPercent)
        award.money = true;
    else if (f - moneyPercent > 0 && f - moneyPercent < xpPercent)
        award.experience = true;
    return award;
}

void Chest::Open() {
    const Vec3* position = GetPosition();
    const Vec3 at = position ? *position : ZeroVector;
    PlayAt(OpenSound, at);
    PlayAnimation(openAnimation, false);
    SetActiveInteraction(nullptr);
    state = StateOpened;
    // Starts the wait afresh, so more than recheckTimer has to pass before a roll can close the
    // chest again.
    timer = 0;
    // These defaults are sent as they are when PayOut gives no item or no money.
    int32_t trackingId = -1, trackingCategory = -1, money = 0;
    PayOut(trackingId, trackingCategory, money);
    QuestServices::Get().SendTrackingEvent(
        TrackingEventType, {trackingId, TrackingChestValue, money, trackingCategory});
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->AddOpenedChest();
}

void Chest::PayOut(int32_t& trackingId, int32_t& trackingCategory, int32_t& money) {
    std::vector<float> chances;
    int32_t itemWeight = 0;
    for (const ItemLoot* entry : loot.GetEntries()) {
        chances.push_back(entry->chance);
        // The sum is truncated at each entry: two chances of 2.5 count as 2 and then 4, not 5.
        itemWeight = int32_t(float(itemWeight) + entry->chance);
    }
    const float range = float(xpPercent + moneyPercent + itemWeight);
    // A range of 0 skips the draw, so a chest with no weights rolls 0.
    const int32_t f = range > 0.0f ? int32_t(RandomFloat(0.0f, range)) : 0;
    const ChestAward award = RollAward(f, chances, moneyPercent, xpPercent);
    Inventory* inventory = Inventory::GetInstance();
    const ModelInstance* shown = GetModelInstance();
    const Vec3* position = GetPosition();
    // Texts and the loot sound are placed at the middle of the model, or at the chest's position
    // when it has no model.
    const Vec3 centre = shown ? ModelBoundsCentre(*shown) : (position ? *position : ZeroVector);
    if (award.entry >= 0) {
        // Only an item definition is an item: any other linked object gives nothing.
        auto* item = const_cast<ItemDef*>(
            dynamic_cast<const ItemDef*>(loot.GetEntries()[size_t(award.entry)]->item));
        if (item && inventory && inventory->AddItem(item, true, false)) {
            PlayAt(LootSound, centre);
            trackingId = item->trackingId;
            trackingCategory = item->categoryText;
        } else if (item) {
            // Reached when the inventory refuses the item and also when there is no inventory; the
            // tracking values then stay -1.
            GameScreens::Get().ShowItem(item, 0, Inventory::Coins);
        }
    }
    FloatingTextManager* texts = FloatingTextManager::GetInstance();
    if (award.money) {
        // The fraction is dropped, so a draw of 14.9 pays 14. The amount also goes back to Open
        // for the tracking event.
        money = int32_t(RandomFloat(float(minMoney), float(maxMoney)));
        if (inventory) inventory->AddMoney(money, Inventory::Coins);
        if (texts)
            texts->Spawn(PooledString(AmountText(MoneyText, money).c_str()), centre,
                         MoneyTextStyle);
        if (HudNotificationQueue* notices = HudNotificationQueue::GetInstance()) {
            const TextTable* table = TextTable::GetInstance();
            const char* shownAmount =
                table ? table->FormatNumberLocal(float(money), false) : nullptr;
            notices->Push(MoneyNoticeKind, MoneyNoticeText, MoneyNoticeValue,
                          shownAmount ? std::string(shownAmount) : std::to_string(money));
        }
        PlayAt(LootSound, centre);
    } else if (award.experience) {
        // Money and experience exclude each other, as RollAward sets at most one of them. This
        // amount is not passed back, so the tracking event then carries money 0.
        const int32_t xp = int32_t(RandomFloat(float(minXp), float(maxXp)));
        if (texts)
            texts->Spawn(PooledString(AmountText(ExperienceText, xp).c_str()), centre,
                         ExperienceTextStyle);
        World* world = World::GetInstance();
        // Only a Player can take experience; the floating text has been spawned by then in either
        // case.
        if (auto* player = world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr)
            player->AddExperience(xp, true);
    }
}

// Nothing is written here and Load reads nothing, so the two must change together. The chest's
// state comes from the roll in LoadProperties instead.
int Chest::Save(WritableStream& /*stream*/) {
    return 0;
}

bool Chest::Load(Stream& /*stream*/) {
    return true;
}
