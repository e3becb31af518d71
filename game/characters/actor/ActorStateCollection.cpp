/*
 * Builds the state tables of a state machine once and answers from them which state an actor
 * should play. GetOrCreate looks the machine up in a process-wide list; on a miss the constructor
 * resolves the basic states by name and Build makes the definitions, the action table and the
 * lists of alternatives. The variant and random choices then only walk those lists, so they depend
 * on Build having run. States are passed around as indices into the machine's state list, and the
 * lookups give -1 for a state that does not exist.
 */
#include "game/characters/actor/ActorStateCollection.h"

#include "engine/core/Random.h"
#include "engine/core/StateMachineData.h"

namespace {
constexpr int32_t AnyWeaponType = 10;
constexpr int32_t HandWeaponType = 6;
constexpr int32_t EitherFacing = 2;
} // namespace

ActorStateCollection* ActorStateCollection::GetOrCreate(const StateMachineData* machine) {
    for (const std::unique_ptr<ActorStateCollection>& c : collections)
        if (c->machine == machine) return c.get();
    // Each collection is held through its own pointer, so those handed out earlier stay valid when
    // the list grows. They end with DestroyAll.
    collections.push_back(std::unique_ptr<ActorStateCollection>(new ActorStateCollection(machine)));
    collections.back()->Build();
    return collections.back().get();
}

ActorStateCollection::ActorStateCollection(const StateMachineData* machine) : StateSet(machine) {
    idleState = FindIndex("Idle");
    fallState = FindIndex("Fall");
    walkState = FindIndex("Walk");
    walkBackState = FindIndex("Walk_Back");
    // The second spelling is tried only when the machine lacks the first.
    if (walkBackState < 0) walkBackState = FindIndex("WalkBack");
    runState = FindIndex("Run");
    strafeRightState = FindIndex("Strafe_Right");
    strafeLeftState = FindIndex("Strafe_Left");
    rollBackState = FindIndex("Roll_Back");
    rollForwardState = FindIndex("Roll_Forward");
    rollRightState = FindIndex("Roll_Right");
    rollLeftState = FindIndex("Roll_Left");
    rotateRightState = FindIndex("Rotate_Right");
    rotateLeftState = FindIndex("Rotate_Left");
    deathState = FindIndex("Death");
    corpseState = FindIndex("Corpse");
    reactionFinishedState = FindIndex("Reaction_Finished");
    aimedAttackState = FindIndex("Attack_Aimed");
    freeAttackState = FindIndex("Attack_Free");
    ridingAttackState = FindIndex("Attack_Riding");
}

int32_t ActorStateCollection::FindIndex(const char* name) const {
    return machine ? machine->FindState(PooledString(name)) : -1;
}

void ActorStateCollection::Build() {
    // The definitions give the machine's transitions their trigger windows, once per machine.
    StateMachineData* data = const_cast<StateMachineData*>(machine);
    // Every definition must exist before the passes below, which compare states with one another
    // through GetState.
    for (int i = 0; i < stateCount; ++i)
        states[size_t(i)] = std::make_unique<ActorStateDef>(&data->states[size_t(i)], int16_t(i));
    actionTable.fill(-1);
    for (int i = 0; i < stateCount; ++i) {
        const int32_t label = GetState(i)->stateLabel;
        // The lowest state index wins a label, and labels outside the table are left out. If
        // states 4 and 9 both carry label 12, entry 12 holds 4.
        if (label >= 0 && label < ActionCount && actionTable[size_t(label)] < 0)
            actionTable[size_t(label)] = i;
    }
    alternatives.assign(size_t(stateCount), {});
    for (int i = 0; i < stateCount; ++i) {
        const ActorStateDef& a = *GetState(i);
        for (int j = 0; j < stateCount; ++j) {
            const ActorStateDef& b = *GetState(j);
            // A state is never listed as its own alternative, which PickRandomAlternative and
            // FindVariant rely on. If states 2, 5 and 7 share type and action, state 5 gets 2 and
            // 7.
            if (j == i || a.stateType != b.stateType || a.action != b.action) continue;
            if (a.stateType == ActorStateDef::Cover && a.coverType != b.coverType) continue;
            alternatives[size_t(i)].push_back(uint16_t(j));
        }
    }
}

ActorStateDef* ActorStateCollection::FindStateByName(const PooledString& name) const {
    const int index = machine ? machine->FindState(name) : -1;
    return index < 0 ? nullptr : GetState(index);
}

int32_t ActorStateCollection::PickRandomAlternative(int32_t state) const {
    const std::vector<uint16_t>& list = alternatives[size_t(state)];
    if (list.empty()) return state;
    // The extra value stands for the state itself, and the upper bound has to be exclusive for the
    // index below to stay in range. With two alternatives k is 0, 1 or 2, each a third of the
    // time.
    const int32_t k = RandomInt(0, int32_t(list.size()) + 1);
    return k == 0 ? state : list[size_t(k - 1)];
}

int32_t ActorStateCollection::FindDriveState(int32_t driveType, int32_t action) const {
    for (int i = 0; i < stateCount; ++i) {
        const ActorStateDef& s = *GetState(i);
        if (s.stateType == ActorStateDef::Drive && s.driveType == driveType && s.action == action)
            return i;
    }
    return -1;
}

int32_t ActorStateCollection::FindVariant(int32_t s, int32_t gender, int32_t weaponType,
                                          int32_t customWeapon, int32_t subtype, int32_t ground,
                                          int32_t facing) const {
    const ActorStateDef& q = *GetState(s);
    const bool attack = q.Has(ActorStateDef::Attack);
    // The state asked for is kept whenever it suits, before any alternative is looked at. A
    // request of -1 leaves a property open, as does a custom weapon of 0 or less, and a state of
    // gender 0 suits everyone.
    if ((q.gender == 0 || q.gender == gender) && (q.weaponType == weaponType || weaponType == -1) &&
        (q.weaponSubtype == subtype || subtype == -1 || !attack) &&
        (q.facing == facing || facing == -1) &&
        (q.customWeapon == customWeapon || customWeapon <= 0) &&
        (q.navigationGround == ground || ground == -1))
        return s;
    int32_t best = -1;
    for (uint16_t a : alternatives[size_t(s)]) {
        const ActorStateDef& r = *GetState(a);
        if (&r == &q || r.stateType != q.stateType || r.action != q.action) continue;
        if (r.gender != 0 && r.gender != gender) continue;
        // A request for type 10 also admits states of type 6, but only as a second choice, since
        // the full match below needs equal types.
        if (r.weaponType != weaponType &&
            !(weaponType == AnyWeaponType && r.weaponType == HandWeaponType))
            continue;
        if (r.customWeapon != 0 && r.customWeapon != customWeapon) continue;
        if (facing != -1 && r.facing != facing) continue;
        if (r.navigationGround != 0 && r.navigationGround != ground) continue;
        const bool subtypeFits = r.weaponSubtype == subtype || r.weaponSubtype == -1 || !attack;
        // A full match ends the search at once; weaker ones are only remembered.
        if (subtypeFits && r.customWeapon == customWeapon && r.weaponType == weaponType) return a;
        if (!attack && r.customWeapon != 0) continue;
        // A later candidate replaces an earlier one, so if states 8 and 11 both fit only in part,
        // 11 is used. When the facing is left open, the candidate has to be one for either facing.
        if (r.facing == facing || (facing == -1 && r.facing == EitherFacing)) best = a;
    }
    // Without any candidate the caller gets its own state back, so the result is always a usable
    // index.
    return best >= 0 ? best : s;
}
