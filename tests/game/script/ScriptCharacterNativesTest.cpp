// The character functions of the scripts: killing and reviving characters and groups, the AI
// switches and follow orders, NPCs and the player getting on and off their mounts, and the
// weapon calls, each with missing and wrong-typed arguments doing nothing.
#include "game/ai/AICharacter.h"
#include "game/ai/Npc.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/Interactible.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptSkipping.h"
#include "tests/world/LevelFixture.h"
#include "world/LevelGroup.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

class ScriptCharacterNativesTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.scene.strings.reserve(64);
        // The type indices are statics shared with other tests, so the values found here are kept
        // in the order Player, Npc, Vehicle and put back in TearDown.
        saved[0] = Player::typeIndex;
        saved[1] = Npc::typeIndex;
        saved[2] = Vehicle::typeIndex;
        TypeIndexMap& map = TypeIndexMap::Instance();
        Player::typeIndex = map.IndexOf(PooledString("player"));
        Npc::typeIndex = map.IndexOf(PooledString("npc"));
        Vehicle::typeIndex = map.IndexOf(PooledString("vehicle"));
        player = Make<Player>(7001, "Hero");
        level.scene.SetPlayer(player);
        bandit = Make<Npc>(7002, "Bandit");
        outlaw = Make<Npc>(7003, "Outlaw");
        horse = Make<Vehicle>(7004, "Horse");
        box = Make<Entity>(7005, "box");
        barrel = Make<Interactible>(7006, "barrel");
        pistol = Make<WeaponDef>(7007, "Pistol");
        rifle = Make<WeaponDef>(7008, "Rifle");
        knife = Make<WeaponDef>(7009, "Knife");
        group.id = 5000;
        // The group mixes what its functions must tell apart: NPCs, an entity that is no
        // character, an empty entry and the player. A group call has to step over the null and
        // still reach the player behind it.
        group.members = {bandit, box, outlaw, nullptr, player};
        level.scene.groups.Add(&group);
        RegisterScriptFunctions(host);
    }
    void TearDown() override {
        // The scene lists the group by pointer, and the group is declared after the level and so
        // destroyed before it. Left in the list, it would be a dangling pointer while the level is
        // torn down.
        level.scene.groups.Remove(&group);
        level.scene.SetPlayer(nullptr);
        AICharacter::globalAiEnabled = true;
        ScriptSkipping::Set(false);
        Player::typeIndex = saved[0];
        Npc::typeIndex = saved[1];
        Vehicle::typeIndex = saved[2];
    }

    template <class T>
    T* Make(int32_t id, const char* name) {
        return level.ReadNamed<T>(id, name);
    }
    bool Run(const std::string& text) { return host.RunChunk(text, "test"); }
    // The global result of a call.
    bool Truth(const std::string& call) {
        EXPECT_TRUE(Run("result = " + call)) << call;
        lua_getglobal(host.GetState(), "result");
        // Lua reads nil and false as false and anything else, 0 included, as true, so a function
        // that returns nothing answers false here.
        const bool value = lua_toboolean(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return value;
    }
    static bool Down(const Actor& character) { return character.IsDying() || character.IsDead(); }

    BasicLevelFixture<World> level;
    LuaManager host;
    LevelGroup group;
    int32_t saved[3] = {};
    Player* player = nullptr;
    Npc* bandit = nullptr;
    Npc* outlaw = nullptr;
    Vehicle* horse = nullptr;
    Entity* box = nullptr;
    Interactible* barrel = nullptr;
    WeaponDef* pistol = nullptr;
    WeaponDef* rifle = nullptr;
    WeaponDef* knife = nullptr;
};

} // namespace

TEST_F(ScriptCharacterNativesTest, MissingAndMistypedArgumentsDoNothingAndRaiseNoError) {
    // Resurrect has to stay behind Kill in this list: the last argument row names Bandit, and a
    // kill made there would otherwise still show in the check on him at the end.
    const char* natives[] = {"Kill",
                             "IsDead",
                             "Resurrect",
                             "AIEnable",
                             "AIDisable",
                             "AIFollow",
                             "AIStopFollow",
                             "_AIStartDriving",
                             "_AIStopDriving",
                             "AIIsDriving",
                             "SetNPCInteractionEnabled",
                             "ForceMove",
                             "EnableGlobalAI",
                             "_StartDriving",
                             "_StopDriving",
                             "IsDriving",
                             "IsPlayerDriving",
                             "SetOutSideCamera",
                             "SetInSideCamera",
                             "EnableAimMode",
                             "HideWeapons",
                             "ShowWeapons",
                             "ShootWeapon",
                             "EquipWeapon",
                             "IsWeaponEquiped"};
    // The last two rows get past the first lookup: box is a real entity but no character, vehicle
    // or weapon, and Bandit is a real character followed by tables where a target, a vehicle or a
    // flag would stand.
    const char* arguments[] = {
        "", "nil", "{}", "'nobody'", "0", "true", "'box', 'box', 'box'", "'Bandit', {}, {}"};
    for (const char* native : natives)
        for (const char* args : arguments) {
            const std::string call = std::string(native) + "(" + args + ")";
            EXPECT_TRUE(Run(call)) << call;
        }
    // Without a player controller nothing rode and nothing died.
    EXPECT_FALSE(player->IsRiding() || bandit->IsRiding());
    EXPECT_FALSE(Down(*bandit) || Down(*player));
}

TEST_F(ScriptCharacterNativesTest, KillIsDeadAndResurrectOnCharactersAndGroups) {
    // Nothing found is dead; anything but a character is never dead.
    for (const char* call : {"IsDead()", "IsDead('nobody')", "IsDead(0)", "IsDead(4242)"})
        EXPECT_TRUE(Truth(call)) << call;
    EXPECT_FALSE(Truth("IsDead('box')"));
    EXPECT_FALSE(Truth("IsDead('Bandit')"));

    // Only a Lua boolean asks for the instant kill, which the character's update carries out.
    ASSERT_TRUE(Run("Kill('Bandit', true)"));
    EXPECT_TRUE(bandit->pendingDeath);
    EXPECT_FALSE(bandit->killedByScript || Down(*bandit));
    // With true the call just raises this flag, and Bandit is not dying yet. The test runs no
    // update, so it lowers the flag itself before trying the other form.
    bandit->pendingDeath = false;
    ASSERT_TRUE(Run("Kill('Bandit', 1)"));
    // The number 1 is no boolean, so this is the ordinary script kill, which takes effect within
    // the call.
    EXPECT_TRUE(bandit->killedByScript && Down(*bandit));
    EXPECT_FALSE(bandit->pendingDeath);
    EXPECT_TRUE(Truth("IsDead('Bandit')"));
    // The group lives while one of its characters does; the box does not count.
    EXPECT_FALSE(Truth("IsDead(5000)"));
    // Bandit is down already while Outlaw and Hero still stand, which is why the group did not
    // count as dead just before. The kill has to reach both of them past the box and the empty
    // entry.
    ASSERT_TRUE(Run("Kill(5000)"));
    EXPECT_TRUE(Down(*outlaw) && Down(*player));
    EXPECT_TRUE(Truth("IsDead(5000)"));

    ASSERT_TRUE(Run("Resurrect(5000)"));
    EXPECT_FALSE(Down(*bandit) || Down(*outlaw) || Down(*player));
    EXPECT_FALSE(Truth("IsDead(5000)"));

    // A destroyed interactible gets its health back.
    barrel->maxHealth = 50.0f;
    barrel->health = 0.0f;
    ASSERT_TRUE(Run("Resurrect('barrel')"));
    EXPECT_EQ(barrel->health, 50.0f);
}

TEST_F(ScriptCharacterNativesTest, AiSwitchesFollowOrdersAndForcedMoves) {
    // The group form switches only its NPCs; the player has no AI to switch.
    ASSERT_TRUE(Run("AIDisable(5000)"));
    EXPECT_FALSE(bandit->aiEnabled || outlaw->aiEnabled);
    ASSERT_TRUE(Run("AIEnable('Bandit')"));
    EXPECT_TRUE(bandit->aiEnabled);
    EXPECT_FALSE(outlaw->aiEnabled);

    // The expected values alternate, so a row that did nothing would be caught by the value left
    // from the row before, and the last row leaves the AI on. The first row spells out std::pair
    // because the list's element type cannot be deduced from bare braces.
    for (const auto& [call, on] : {std::pair{"EnableGlobalAI(false)", false},
                                   {"EnableGlobalAI(1)", true},
                                   {"EnableGlobalAI()", false},
                                   {"EnableGlobalAI(true)", true}}) {
        ASSERT_TRUE(Run(call));
        EXPECT_EQ(AICharacter::globalAiEnabled, on) << call;
    }

    ASSERT_TRUE(Run("ForceMove(5000)"));
    EXPECT_TRUE(bandit->forceMove && outlaw->forceMove);

    ASSERT_TRUE(Run("AIFollow('Bandit', 'nobody')"));
    EXPECT_EQ(bandit->ai.followTarget, nullptr);
    ASSERT_TRUE(Run("AIFollow('Bandit', 'Hero')"));
    EXPECT_EQ(bandit->ai.state, NpcAiController::StateFollow);
    EXPECT_EQ(bandit->ai.followTarget, player);
    // Stopping clears the target along with the state; a target left behind would keep a pointer
    // to an entity that may go.
    ASSERT_TRUE(Run("AIStopFollow('Bandit')"));
    EXPECT_EQ(bandit->ai.state, NpcAiController::StateIdle);
    EXPECT_EQ(bandit->ai.followTarget, nullptr);

    // The player's follow target is its controller's, forgotten when the target goes.
    PlayerController controller(player);
    // The id -2 reaches the player, as the controller's target shows. The controller is created
    // just before this, so the NPC orders above worked without one.
    ASSERT_TRUE(Run("AIFollow(-2, 'Outlaw')"));
    EXPECT_EQ(controller.followTarget, outlaw);
    controller.ForgetObject(outlaw);
    EXPECT_EQ(controller.followTarget, nullptr);
    ASSERT_TRUE(Run("AIFollow(-2, 'Outlaw') AIStopFollow('Hero')"));
    EXPECT_EQ(controller.followTarget, nullptr);
}

TEST_F(ScriptCharacterNativesTest, NpcsGetOnAtOnceOrWalkToTheirMount) {
    // A character that is not there counts as driving, so a script waiting for it goes on
    // waiting.
    for (const char* call : {"AIIsDriving()", "AIIsDriving('nobody')", "AIIsDriving('box')"})
        EXPECT_TRUE(Truth(call)) << call;
    EXPECT_FALSE(Truth("AIIsDriving('Bandit')"));
    // These are global Lua functions so that GetFunctionRef can find them by name. AIStopDriving
    // can wait, so it runs in threads that UpdateThreads moves on.
    ASSERT_TRUE(Run("function StopGone() AIStopDriving('nobody') end "
                    "function StopBandit() AIStopDriving('Bandit') end"));
    const int32_t gone = host.GetFunctionRef("StopGone");
    const int32_t onFoot = host.GetFunctionRef("StopBandit");
    host.StartThread(gone);
    host.StartThread(onFoot);
    // One update is enough to tell the two apart: the missing character counts as driving, so its
    // thread keeps waiting, while Bandit is on foot and his thread ends.
    host.UpdateThreads();
    EXPECT_TRUE(host.IsFunctionRunning(gone));
    EXPECT_FALSE(host.IsFunctionRunning(onFoot));
    host.StopAllThreads();

    // False as the third argument asks for the slow way: Bandit gets a state and a vehicle to go
    // to, and is not seated yet.
    ASSERT_TRUE(Run("_AIStartDriving('Bandit', 'Horse', false)"));
    EXPECT_EQ(bandit->ai.state, NpcAiController::StateStartDriving);
    EXPECT_EQ(bandit->ai.vehicleToMount, horse);
    EXPECT_FALSE(bandit->IsRiding());
    {
        // While skipping is on, the same call with false seats him at once, so a skipped scene
        // does not wait for the walk. The scope object limits the skipping to this block.
        ScriptSkippingScope skipping;
        ASSERT_TRUE(Run("_AIStartDriving('Bandit', 'Horse', false)"));
    }
    EXPECT_TRUE(bandit->IsRiding());
    EXPECT_TRUE(Truth("AIIsDriving('Bandit')"));
    // Already riding: a second start changes nothing.
    ASSERT_TRUE(Run("_AIStartDriving('Bandit', 'box')"));
    EXPECT_TRUE(bandit->IsRiding());
    ASSERT_TRUE(Run("_AIStopDriving('Bandit', 'Horse')"));
    EXPECT_FALSE(bandit->IsRiding());

    ASSERT_TRUE(Run("_AIStartDriving('Outlaw', 'Horse')"));
    EXPECT_TRUE(outlaw->IsRiding());
    ASSERT_TRUE(Run("_AIStartDriving('Outlaw', 'box') _AIStopDriving('Outlaw')"));
    EXPECT_FALSE(outlaw->IsRiding());
    // A body is never seated: a level's start runs again when a save with the rider fallen loads.
    ASSERT_TRUE(Run("Kill('Outlaw', 1) _AIStartDriving('Outlaw', 'Horse')"));
    EXPECT_TRUE(Down(*outlaw));
    EXPECT_FALSE(outlaw->IsRiding());
}

TEST_F(ScriptCharacterNativesTest, ThePlayerCallsItsHorseOrMountsTheNamedVehicle) {
    PlayerController controller(player);
    player->SetTransform({3.0f, 4.0f, 5.0f}, Entity::IdentityRotation, Entity::UnitScale);
    horse->SetTransform({90.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    // The horse starts hidden, disabled and far away, so the call has to undo all three: it must
    // end up at the player's place, visible and enabled.
    horse->SetHidden(true);
    horse->SetEnabled(false);
    controller.playerHorse = horse;

    EXPECT_FALSE(Truth("IsDriving()"));
    // With no arguments the vehicle is the controller's playerHorse, and the player is seated at
    // once.
    ASSERT_TRUE(Run("_StartDriving()"));
    const Vec3* at = horse->GetPosition();
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->x, 3.0f);
    EXPECT_EQ(at->y, 4.0f);
    EXPECT_EQ(at->z, 5.0f);
    EXPECT_FALSE(horse->IsHidden());
    EXPECT_TRUE(horse->IsEnabled());
    EXPECT_TRUE(player->IsRiding());
    EXPECT_TRUE(Truth("IsDriving()") && Truth("IsPlayerDriving()"));

    // Movement input is left over from riding on purpose: getting off has to clear both strength
    // and direction, or the old input would carry over to the player on foot.
    player->inputStrength = 1.0f;
    player->inputDirection = {1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Run("_StopDriving()"));
    EXPECT_FALSE(player->IsRiding());
    EXPECT_EQ(player->inputStrength, 0.0f);
    EXPECT_EQ(player->inputDirection.x, 0.0f);
    EXPECT_FALSE(Truth("IsPlayerDriving()"));

    // Not instant: the get-on animation, which a vehicle without mount points refuses; the
    // flag comes second after nothing, or alone.
    for (const char* call : {"_StartDriving(nil, false)", "_StartDriving(false)"}) {
        ASSERT_TRUE(Run(call));
        EXPECT_FALSE(player->IsRiding()) << call;
    }

    // A named vehicle is taken as it stands.
    Vehicle* cart = Make<Vehicle>(7010, "Cart");
    cart->SetTransform({-7.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    ASSERT_TRUE(Run("_StartDriving('Cart', true)"));
    EXPECT_TRUE(player->IsRiding());
    EXPECT_EQ(cart->GetPosition()->x, -7.0f);
    // So is the vehicle whose script runs, by its this: the horse is not called.
    ASSERT_TRUE(Run("_StopDriving()"));
    // The first call brought the horse to the player, so it is moved away again; if it were called
    // over now, its x would no longer be 90.
    horse->SetTransform({90.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    host.SetThis(cart);
    ASSERT_TRUE(Run("_StartDriving(this, true)"));
    EXPECT_TRUE(player->IsRiding());
    EXPECT_EQ(horse->GetPosition()->x, 90.0f);

    // Aim mode on, then off by force.
    ASSERT_TRUE(Run("EnableAimMode(true)"));
    EXPECT_TRUE(controller.aiming);
    EXPECT_EQ(controller.aimModeEntries, 1);
    ASSERT_TRUE(Run("EnableAimMode(false)"));
    EXPECT_FALSE(controller.aiming);
    EXPECT_EQ(controller.aimModeExits, 1);

    // The inside call comes first, so the second check sees a real change from 0 to 1 whatever the
    // field started as.
    ASSERT_TRUE(Run("SetInSideCamera()"));
    EXPECT_EQ(controller.outsideCamera, 0);
    ASSERT_TRUE(Run("SetOutSideCamera()"));
    EXPECT_EQ(controller.outsideCamera, 1);
}

TEST_F(ScriptCharacterNativesTest, WeaponsAreEquippedHolsteredAndAskedAbout) {
    bandit->AllocateSlots(2);
    bandit->SetWeapon(0, pistol);
    bandit->SetWeapon(1, rifle);
    // Slot 0 is selected first so that the Rifle row has to switch. The rows build on each other:
    // the slots go 1, 1, 1, 0, with the two refused weapons leaving slot 1 in hand.
    bandit->SelectWeapon(0, false, false);
    struct Case {
        const char* call;
        int32_t slot;
    } cases[] = {
        {"EquipWeapon('Bandit', 'Rifle')", 1},
        {"EquipWeapon('Bandit', 'Knife')", 1}, // not carried
        {"EquipWeapon('Bandit', 'box')", 1},   // not a weapon
        {"EquipWeapon('Bandit', 'Pistol')", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(c.call));
        EXPECT_EQ(bandit->GetCurrentIndex(), c.slot) << c.call;
    }

    // A scripted shot fires at once and spends no round; the character's own shots still do.
    pistol->weaponType = 1;
    pistol->clipSize = 6;
    // The slot is filled again after the clip size is set, and the 6 rounds expected below are
    // that full clip, not reduced by the shot.
    bandit->SetWeapon(0, pistol);
    bandit->SelectWeapon(0, false, false);
    WeaponInstance& held = *bandit->GetSlot(0);
    // The time since the last shot starts at 900, so the 0 afterwards shows that a shot was fired.
    held.sinceShotMs = 900;
    ASSERT_TRUE(Run("ShootWeapon('Bandit')"));
    EXPECT_EQ(held.sinceShotMs, 0);
    EXPECT_EQ(held.rounds, 6);
    EXPECT_TRUE(bandit->consumesAmmo);

    ASSERT_TRUE(Run("HideWeapons('Bandit')"));
    EXPECT_TRUE(bandit->IsHolstered());
    ASSERT_TRUE(Run("ShowWeapons('Bandit')"));
    EXPECT_FALSE(bandit->IsHolstered());

    // The player's current weapon only.
    player->AllocateSlots(2);
    player->SetWeapon(0, pistol);
    player->SetWeapon(1, rifle);
    // The pistol is carried in slot 0 while slot 1 is selected, so carrying a weapon is not enough
    // to count as equipped. The knife is a weapon the player does not carry, and Hero is no weapon
    // at all.
    player->SelectWeapon(1, false, false);
    EXPECT_TRUE(Truth("IsWeaponEquiped('Rifle')"));
    EXPECT_FALSE(Truth("IsWeaponEquiped('Pistol')"));
    EXPECT_FALSE(Truth("IsWeaponEquiped('Knife')"));
    EXPECT_FALSE(Truth("IsWeaponEquiped('Hero')"));
}

TEST_F(ScriptCharacterNativesTest, OnlyALevelNpcWithItsTemplatesPropertiesOpensForInteraction) {
    // A character spawned at run time has no template properties and stays closed.
    Npc spawned;
    spawned.SetId(7011);
    // This NPC lives on the stack and is listed by hand, so it is removed at the end of the test;
    // otherwise the scene would keep a pointer to a destroyed object.
    level.scene.entities.Add(&spawned);
    ASSERT_TRUE(bandit->HasTemplateProperties());
    ASSERT_FALSE(spawned.HasTemplateProperties());
    // The 1 asks for opening, but without template properties the spawned NPC is refused and its
    // flag still reads false afterwards.
    ASSERT_TRUE(Run("SetNPCInteractionEnabled('Bandit', false) SetNPCInteractionEnabled(7011, 1)"));
    EXPECT_FALSE(bandit->interactionEnabled);
    EXPECT_FALSE(spawned.interactionEnabled);
    ASSERT_TRUE(
        Run("SetNPCInteractionEnabled('Bandit', true) SetNPCInteractionEnabled('box', false)"));
    EXPECT_TRUE(bandit->interactionEnabled);
    level.scene.entities.Remove(&spawned);
}
