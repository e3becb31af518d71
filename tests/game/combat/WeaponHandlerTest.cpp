/*
 * Equips a character's weapon slots and checks the nodes, models, rounds, sounds, hit ids and
 * ownership that follow. Equip allocates the slots and gives each its definition; a test then
 * selects a slot where it needs a current weapon, since reloading and the reload sounds do nothing
 * without one. The hit ids form one static set shared by all handlers, so the fixture resets it
 * before each test. The emitter tests add a particle manager and a template pool, and follow an
 * effect from the pool to the slot and back.
 */
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleManager.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/hud/Minimap.h"
#include "tests/fx/ParticleRecords.h"
#include "tests/game/combat/WeaponFixture.h"
#include "tests/sound/SoundPackFixture.h"
#include "world/World.h"

namespace {

class WeaponHandlerTest : public WeaponTest {};

// Gives null for a null model as well as for an absent dummy, so the result can be compared
// directly with a node pointer that may be null.
SceneNode* DummyOf(const ModelInstance* model, const char* name) {
    const ModelDummy* d = model ? model->FindDummy(PooledString(name), 0) : nullptr;
    return d ? d->node : nullptr;
}

TEST_F(WeaponHandlerTest, BarrelDummiesGiveTheMuzzles) {
    WeaponDef& pistol = Gun();
    WeaponDef& twin = Gun(7);
    WeaponDef& plain = Gun(1, "plain.zor");
    Equip({&pistol, &twin, &plain});
    // "Weapon_Barrel01" and "WEAPON_barrel02" are barrels; "xWeapon_Barrel" is not.
    WeaponInstance& s = *owner.GetSlot(0);
    // An assertion rather than an expectation: the checks below index the node arrays and mean
    // nothing if the count is wrong.
    ASSERT_EQ(s.nodeCount, 2);
    EXPECT_EQ(s.muzzleNodes[0], DummyOf(s.model, "Weapon_Barrel"));
    EXPECT_NE(s.muzzleNodes[1], s.muzzleNodes[0]);
    // The model has two barrels but a single exhaust dummy, so the second barrel's entry refers to
    // that same dummy.
    EXPECT_EQ(s.exhaustNodes[1], DummyOf(s.model, "Weapon_Exhaust_Dummy"));
    EXPECT_EQ(s.secondModel, nullptr);
    // A type-7 weapon alternates its barrels between the two copies of its model.
    WeaponInstance& t = *owner.GetSlot(1);
    ASSERT_NE(t.secondModel, nullptr);
    ASSERT_EQ(t.nodeCount, 4);
    // Even entries belong to the first copy and odd ones to the second, so two barrels on each
    // copy give four entries. The exhaust must come from the same copy as the muzzle, or the smoke
    // of one gun would rise from the other.
    for (int32_t i = 0; i < 4; ++i) {
        const ModelInstance* holder = i % 2 ? t.secondModel : t.model;
        EXPECT_EQ(t.muzzleNodes[size_t(i)]->owner, holder) << i;
        EXPECT_EQ(t.exhaustNodes[size_t(i)], DummyOf(holder, "Weapon_Exhaust_Dummy")) << i;
    }
    // Without barrels the weapon fires from the hand.
    EXPECT_EQ(owner.GetSlot(2)->nodeCount, 0);
    // Rounds start at the definition's clip size of 6, with or without barrels.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(owner.GetSlot(i)->model->visible) << "waits hidden until selected";
        EXPECT_EQ(owner.GetSlot(i)->rounds, 6);
    }
}

TEST_F(WeaponHandlerTest, EffectsAtAMuzzleLetGoWhenTheWeaponModelGoes) {
    EffectManager effects;
    const Effect flash;
    Equip({&Gun()});
    ASSERT_TRUE(effects.Spawn(flash, Vec3{}, Quat{}, false, owner.GetSlot(0)->muzzleNodes[0]));
    // The effect slot is fetched before the weapon goes, so its follow pointer can still be
    // examined afterwards.
    EffectSlot* slot = effects.GetLastSpawned();
    // Allocating zero slots drops the weapon's model and with it the muzzle node. The effect must
    // have let go of the node by then, or its next update would follow a node that no longer
    // exists.
    owner.AllocateSlots(0);
    EXPECT_EQ(slot->follow, nullptr);
}

TEST_F(WeaponHandlerTest, MeleeAndBodyPartWeaponsUseTheOwnersNodes) {
    WeaponDef& knife = Gun(9);
    WeaponDef& claws = Gun(5, "");
    for (const char* dummy : {"Fist_Dummy", "Tail_Dummy"}) {
        claws.attackBodyParts.emplace_back();
        claws.attackBodyParts.back().dummy = PooledString(dummy);
    }
    // The count is a field of its own beside the list, so a definition built by hand must set
    // both.
    claws.attackBodyPartCount = 2;
    Equip({&knife, &claws});
    const WeaponInstance& k = *owner.GetSlot(0);
    // The knife uses pistol.zor with its two barrel dummies, yet type 9 ignores them and takes the
    // owner's hand as its one node. Its trail nodes still come from the weapon's own model.
    ASSERT_EQ(k.nodeCount, 1);
    EXPECT_EQ(k.muzzleNodes[0], DummyOf(ownerModel, "Weapon_Dummy"));
    EXPECT_EQ(k.trailNode0, DummyOf(k.model, "Trail01_Dummy"));
    EXPECT_EQ(k.trailNode1, DummyOf(k.model, "Trail02_Dummy"));
    const WeaponInstance& c = *owner.GetSlot(1);
    EXPECT_EQ(c.model, nullptr);
    // The body part without a dummy keeps its place as a null entry, so index i in the nodes still
    // means body part i. Code that reads these nodes has to expect null.
    ASSERT_EQ(c.nodeCount, 2);
    EXPECT_EQ(c.muzzleNodes[0], DummyOf(ownerModel, "Fist_Dummy"));
    EXPECT_EQ(c.muzzleNodes[1], nullptr) << "the owner has no such dummy";
}

TEST_F(WeaponHandlerTest, EquipsModelsOnlyWhereTheDefinitionAsks) {
    projectileDef round;
    round.model = PooledString("plain.zor");
    round.animation = PooledString("spin.anim");
    WeaponDef& shown = Gun();
    shown.primaryProjectile = &round;
    shown.showBulletInWeapon = true;
    WeaponDef& notShown = Gun();
    notShown.primaryProjectile = &round;
    WeaponDef& escaping = Gun(1, "../pistol.zor");
    WeaponDef& upgraded = Gun();
    upgraded.upgradeValue[WeaponInstance::ClipUpgrade][0] = 8;
    // The first two definitions share the projectile and differ in showBulletInWeapon, so the flag
    // alone decides whether a bullet model is made.
    Equip({&shown, &notShown, &escaping});
    const WeaponInstance& s = *owner.GetSlot(0);
    ASSERT_NE(s.bulletModel, nullptr);
    EXPECT_TRUE(HangsOn(s.bulletModel, s.model, "Weapon_Bullet_Dummy"));
    EXPECT_FALSE(s.bulletModel->visible);
    EXPECT_EQ(owner.GetSlot(1)->bulletModel, nullptr);
    // A model name that leaves the data folder is refused: the weapon has no model.
    EXPECT_EQ(owner.GetSlot(2)->model, nullptr);
    EXPECT_EQ(owner.GetSlot(2)->nodeCount, 0);
    // A clip upgrade bought before equipping fills the bigger clip.
    owner.GetSlot(2)->clipLevel = 1;
    // The clip level belongs to the slot and survives the change of definition. Level 1 reads
    // entry 0 of the clip row, so the slot starts with 8 rounds instead of the clip size of 6.
    owner.SetWeapon(2, &upgraded);
    EXPECT_EQ(owner.GetSlot(2)->rounds, 8);
    owner.SetWeapon(7, &upgraded); // no such slot
    EXPECT_EQ(scene.GetRenderableCount(), 4u) << "every model in the scene once";
}

TEST_F(WeaponHandlerTest, ThePlayerReloadsFromTheInventoryOthersFromNothing) {
    Inventory inventory;
    ItemDef shells;
    shells.itemType = ItemDef::TypeAmmunition;
    shells.ammoType = 3;
    // The entry is found again by its ammo type, 3, which is also the type the rifle asks for.
    inventory.AddEntry({&shells, 3});
    WeaponDef& rifle = Gun();
    rifle.ammoType = 3;
    WeaponDef& other = Gun();
    other.ammoType = 4; // no entry of that type
    struct Case {
        bool player;
        const WeaponDef* weapon;
        int32_t rounds, owned;
        bool canReload;
        int32_t roundsAfter, ownedAfter;
    } cases[] = {
        {true, &rifle, 2, 3, true, 5, 0},  {false, &rifle, 2, 3, true, 6, 3},
        {true, &rifle, 2, 9, true, 6, 5},  {true, &other, 2, 3, false, 2, 3},
        {true, &rifle, 6, 3, false, 6, 3}, {true, &rifle, 2, 0, false, 2, 0},
    };
    // With 2 of 6 rounds the clip lacks 4. A player owning 3 gets them all, ending at 5 and 0; one
    // owning 9 pays 4 and keeps 5. Another character fills up to 6 and the inventory stays at 3. A
    // full clip, an empty entry or an ammo type without an entry refuses the reload.
    for (const Case& k : cases) {
        Equip({const_cast<WeaponDef*>(k.weapon)});
        owner.SelectWeapon(0, false, false);
        owner.ownerIsPlayerType = k.player;
        // Equipping has just filled the clip and the previous case may have spent ammunition, so
        // both counts are set again before each check.
        owner.GetSlot(0)->rounds = k.rounds;
        inventory.FindAmmoEntry(3)->owned = k.owned;
        EXPECT_EQ(owner.CanReload(), k.canReload) << k.player << " " << k.rounds;
        // Called even where CanReload said no: Reload has to make the same decision itself and
        // leave both counts alone.
        owner.Reload();
        EXPECT_EQ(owner.GetSlot(0)->rounds, k.roundsAfter) << k.player << " " << k.rounds;
        EXPECT_EQ(inventory.FindAmmoEntry(3)->owned, k.ownedAfter) << k.player << " " << k.rounds;
    }
}

TEST_F(WeaponHandlerTest, WithoutACurrentWeaponReloadAndSoundsDoNothing) {
    // Equipping selects nothing, so there is no current weapon in the calls that follow.
    Equip({&Gun()});
    EXPECT_FALSE(owner.CanReload());
    owner.Reload();
    owner.ReloadOrOutOfAmmo();
    owner.PlayReloadLoopSound();
    owner.PlayReloadEndSound();
    // Of the two reload calls, only ReloadOrOutOfAmmo reports the lack of ammunition; a plain
    // Reload stays silent.
    EXPECT_EQ(owner.outOfAmmoCalls, 1);
    for (int32_t i = 0; i < SoundEventPlayer::SlotCount; ++i)
        EXPECT_FALSE(owner.GetSoundPlayer().WasPlayed(i)) << i;
    EXPECT_EQ(owner.GetCurrentSoundLabel(), PooledString("none"));
}

TEST_F(WeaponHandlerTest, WeaponSoundsStartOnceAndNonePlaysNothing) {
    TestSoundPack pack;
    pack.Start();
    WeaponDef& gun = Gun();
    gun.reloadLoopSound = PooledString("loop");
    gun.reloadEndSound = PooledString("click");
    Equip({&gun});
    owner.SelectWeapon(0, false, false);
    SoundEventPlayer& player = owner.GetSoundPlayer();
    owner.PlayReloadLoopSound();
    owner.PlayReloadLoopSound(); // already the current sound
    EXPECT_EQ(player.GetSlotLabel(0), PooledString("loop"));
    EXPECT_GE(player.GetPlayId(0), 0);
    // A second start of the loop would have taken the next sound slot.
    EXPECT_FALSE(player.WasPlayed(1));
    // The end sound stops the loop and takes its slot.
    owner.PlayReloadEndSound();
    EXPECT_EQ(player.GetSlotLabel(0), PooledString("click"));
    EXPECT_GE(player.GetPlayId(0), 0);
    EXPECT_FALSE(player.WasPlayed(1));
    // The name "none" is recognised in any letter case and starts no sound, but the label keeps
    // the spelling it was given.
    owner.PlayWeaponSound(PooledString("NoNe"));
    EXPECT_FALSE(player.WasPlayed(1));
    EXPECT_EQ(owner.GetCurrentSoundLabel(), PooledString("NoNe"));
    // A sound that ended leaves the label free for the next start.
    owner.PlayWeaponSound(PooledString("click"));
    // Every slot is stopped without a fade, and the pack is stepped so that the sounds have really
    // ended when the handler looks at them.
    for (int32_t i = 0; i < SoundEventPlayer::SlotCount; ++i)
        pack.sounds->StopSound(player.GetPlayId(i), 0.0f);
    pack.Step();
    // The update finds the sounds ended and puts the label back to "none". Without that, the next
    // "click" would count as already playing and be ignored.
    owner.UpdateWeaponSound();
    EXPECT_TRUE(player.AreAllSlotsFree());
    EXPECT_EQ(owner.GetCurrentSoundLabel(), PooledString("none"));
    owner.PlayWeaponSound(PooledString("click"));
    EXPECT_EQ(owner.GetCurrentSoundLabel(), PooledString("click"));
    EXPECT_FALSE(player.AreAllSlotsFree());
    pack.Stop();
}

TEST_F(WeaponHandlerTest, ShotIdsComeFromOneSetOf128) {
    EXPECT_EQ(WeaponHandler::AllocateHitId(), 0);
    // Gives back the id taken above, so that the loop takes exactly the whole set.
    WeaponHandler::ResetHitIds();
    for (int32_t i = 0; i < WeaponHandler::HitIdCount; ++i) WeaponHandler::AllocateHitId();
    EXPECT_EQ(WeaponHandler::AllocateHitId(), -1) << "all taken";
    // Ids 5 and 6 stay taken; 127 was given last, so the next ones are 0 to 4, then 7.
    for (int32_t i = 0; i < WeaponHandler::HitIdCount; ++i)
        if (i != 5 && i != 6) owner.ReleaseHitId(i);
    // The search starts after the id given last and wraps round: after 127 comes 0, and taken ids
    // are stepped over.
    for (int32_t i = 0; i <= 4; ++i) EXPECT_EQ(WeaponHandler::AllocateHitId(), i);
    EXPECT_EQ(WeaponHandler::AllocateHitId(), 7);

    WeaponHandler::ResetHitIds();
    for (int32_t i = 0; i < 3; ++i) WeaponHandler::AllocateHitId();
    // The first call takes an id from the set, here 3 after 0 to 2, and later calls return the
    // same one.
    EXPECT_EQ(owner.GetHitId(), 3);
    EXPECT_EQ(owner.GetHitId(), 3) << "kept until released";
    // Neither value names an id of the set, and -7 is not taken for the -1 that releases the
    // handler's own id.
    owner.ReleaseHitId(200); // outside the set
    owner.ReleaseHitId(-7);
    EXPECT_TRUE(WeaponHandler::IsHitIdTaken(3));
    owner.ReleaseHitId(-1);
    EXPECT_FALSE(WeaponHandler::IsHitIdTaken(3));
    // Id 3 is free again, but the search goes on from the id given last, so a released id is not
    // reused at once.
    EXPECT_EQ(owner.GetHitId(), 4) << "a new id after the release";
    owner.ReleaseHitId(4); // a projectile's id equal to the handler's clears it too
    EXPECT_EQ(owner.GetHitId(), 5);
    {
        // The inner scope destroys this actor, whose destructor must give back id 6.
        TestActor gone;
        EXPECT_EQ(gone.GetHitId(), 6);
    }
    EXPECT_FALSE(WeaponHandler::IsHitIdTaken(6)) << "a handler that goes frees its id";
}

TEST_F(WeaponHandlerTest, OwnedByThePlayerItsMountOrItsTurret) {
    World world;
    TestActor player{Actor::Kind::Player};
    Vehicle horse;
    TestActor turret;
    world.SetPlayer(&player);
    player.SetOwner(&player);
    horse.SetOwner(&horse);
    turret.SetOwner(&turret);
    EXPECT_TRUE(player.IsOwnedByPlayer());
    EXPECT_FALSE(horse.IsOwnedByPlayer());
    // Ownership is worked out on each call from what the player rides at that moment, so the same
    // horse changes its answer without a new SetOwner.
    player.ridden = &horse;
    EXPECT_TRUE(horse.IsOwnedByPlayer());
    EXPECT_FALSE(turret.IsOwnedByPlayer());
    {
        PlayerController controller(&player);
        controller.turret = &turret;
        EXPECT_TRUE(turret.IsOwnedByPlayer());
    }
    delete Minimap::GetInstance();
    // This actor is of the player kind too, but it is not the one the world holds as its player.
    EXPECT_FALSE(owner.IsOwnedByPlayer()) << "another character";
    // The actors are declared after the world and so are destroyed before it; clearing the pointer
    // keeps the world from holding a dead player.
    world.SetPlayer(nullptr);
}

TEST_F(WeaponHandlerTest, OnlyThePlayersTypeReloadsFromTheInventory) {
    // The type index is static and outlives the test, so it is put back at the end for the tests
    // that follow.
    const int32_t saved = Player::typeIndex;
    Player player;
    player.SetOwner(&player);
    EXPECT_FALSE(player.ownerIsPlayerType) << "the type is not registered yet";
    Player::typeIndex = 3;
    // SetOwner works the flag out and stores it, so a type registered later counts only after
    // another call.
    player.SetOwner(&player);
    EXPECT_TRUE(player.ownerIsPlayerType);
    owner.SetOwner(&owner);
    EXPECT_FALSE(owner.ownerIsPlayerType);
    Player::typeIndex = saved;
}

TEST_F(WeaponHandlerTest, UnlockAndSelectByDefinition) {
    WeaponDef& a = Gun();
    WeaponDef& b = Gun();
    WeaponDef& missing = Gun();
    // The definition b fills two slots, which shows that a search by definition stops at the first
    // match.
    Equip({&a, &b, &b});
    owner.UnlockWeapon(&b);
    owner.UnlockWeapon(&missing);
    EXPECT_FALSE(owner.GetSlot(0)->owned);
    EXPECT_TRUE(owner.GetSlot(1)->owned);
    EXPECT_FALSE(owner.GetSlot(2)->owned) << "only the first slot of the definition";
    owner.SelectWeaponDef(&b, false);
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(1));
    // A definition that no slot holds leaves the selection where it was, rather than clearing it.
    owner.SelectWeaponDef(&missing, false);
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(1));
    owner.SelectWeapon(5, false, false);
    owner.SelectWeapon(-1, false, false);
    EXPECT_EQ(owner.GetCurrent(), owner.GetSlot(1)) << "an index outside the slots is ignored";
}

} // namespace

namespace {

// TearDown empties the slots before these members are destroyed, so a slot's effect goes while its
// manager and its template still exist.
class WeaponEmitterTest : public WeaponTest {
protected:
    ParticleManager particles;
    ParticleEffectPool pool;
};

TEST_F(WeaponEmitterTest, TheEmitterRunsOnlyWithTheWeaponInHand) {
    ASSERT_TRUE(ReadTemplate(pool, TemplateOf({EmitterWithKeys(1)})));
    WeaponDef& torch = Gun();
    torch.emitter = &pool;
    torch.emitterDummy = PooledString("Trail01_Dummy");
    Equip({&torch, &Gun()});
    WeaponInstance& s = *owner.GetSlot(0);
    // Equipping already creates and registers the effect; selecting and holstering then only
    // switch it between active and inactive.
    ASSERT_NE(s.effect, nullptr);
    EXPECT_TRUE(s.effect->registered);
    EXPECT_EQ(s.emitterNode, DummyOf(s.model, "Trail01_Dummy"));
    EXPECT_FALSE(s.effect->active) << "waits for the weapon to be selected";
    owner.SelectWeapon(0, false, false);
    EXPECT_TRUE(s.effect->active);
    owner.SetHolstered(true);
    EXPECT_FALSE(s.effect->active);
    owner.SetHolstered(false);
    // The torch is drawn again first, so the effect is inactive afterwards because another weapon
    // was selected and not because of the holster.
    owner.SelectWeapon(1, false, false);
    EXPECT_FALSE(s.effect->active);
    // Equipping the slot again hands the effect back to its template for reuse.
    const ParticleEffect* effect = s.effect.get();
    // The address is noted before this call, since the slot gives up its effect here. Finding the
    // same address in the pool proves that the effect was moved there and not replaced.
    owner.SetWeapon(0, &Gun());
    ASSERT_EQ(pool.GetRecycledEffects().size(), 1u);
    EXPECT_EQ(pool.GetRecycledEffects()[0].get(), effect);
}

} // namespace
