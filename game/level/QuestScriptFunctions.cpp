// The script functions that drive quests, their linkers and steps, the quest offer panel and
// the HUD quest counter, the running ambush's roles, races and AI routes. A reference that is
// missing or of another type makes a function do nothing or answer false or 0.
#include "engine/core/PooledString.h"
#include "engine/core/TextTable.h"
#include "game/ai/AICharacter.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/RouteDef.h"
#include "game/characters/Vehicle.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/RaceDef.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestCounter.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestServices.h"
#include "game/quests/QuestStep.h"
#include "game/script/ScriptArgs.h"
#include "game/script/ScriptGameplay.h"
#include "gui/GameScreens.h"
#include "world/World.h"

#include <lua.hpp>

#include <strings.h>

namespace {

// The dream-catcher event and its fixed values.
constexpr int32_t DreamCatcherEventType = 14539;
constexpr int32_t DreamCatcherLevelA06 = 14669;
constexpr int32_t DreamCatcherOtherLevel = 14668;
constexpr int32_t DreamCatcherEnd = 14632;
constexpr int NoCounterIndex = -1;

template <class T>
T* Arg(lua_State* state, int index) {
    return dynamic_cast<T*>(GetEntityArg(state, index));
}

int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value);
    return 1;
}

int PushInt(lua_State* state, int32_t value) {
    lua_pushinteger(state, value);
    return 1;
}

// True when the world map's route is shown outside tutorial mode; the route is switched off
// either way.
bool TakeMapRoute() {
    return GameScreens::Get().TakeMapRoute() && !ScriptGameplay::Get().IsTutorialMode();
}

int SetQuestAvailable(lua_State* state) {
    if (Quest* quest = Arg<Quest>(state, 1)) quest->Enable();
    return 0;
}

// A quest with a linker ends through the gameplay state, which shows its panel.
int StopQuest(lua_State* state) {
    Quest* quest = Arg<Quest>(state, 1);
    if (!quest) return 0;
    if (quest->linker)
        ScriptGameplay::Get().StopQuest(quest->linker, 0);
    else
        quest->Stop();
    return 0;
}

int FinishQuest(lua_State* state) {
    Quest* quest = Arg<Quest>(state, 1);
    if (!quest) return 0;
    if (quest->linker)
        ScriptGameplay::Get().FinishQuest(quest->linker);
    else
        quest->Finish();
    return 0;
}

// While the player follows a route of the world map the step only becomes the gameplay
// state's current one; otherwise its quest starts when it is not running and the step begins.
int StartStep(lua_State* state) {
    QuestStep* step = Arg<QuestStep>(state, 1);
    if (!step) return 0;
    if (TakeMapRoute()) {
        ScriptGameplay::Get().SetCurrentStep(step);
        return 0;
    }
    if (!step->quest || step->quest->state != Quest::StateRunning)
        ScriptGameplay::Get().StartAcceptedQuest();
    step->Activate();
    return 0;
}

int ModStepVar(lua_State* state) {
    if (QuestStep* step = Arg<QuestStep>(state, 1))
        step->ModStepVar(GetIntArg(state, 2), GetIntArg(state, 3), GetIntArg(state, 4));
    return 0;
}

int IsQuestStepActive(lua_State* state) {
    const QuestStep* step = Arg<QuestStep>(state, 1);
    return PushBool(state, step && step->state == QuestStep::StateActive);
}

int IsQuestStarted(lua_State* state) {
    const Quest* quest = Arg<Quest>(state, 1);
    return PushBool(state, quest && quest->state == Quest::StateRunning);
}

int IsQuestAvailable(lua_State* state) {
    const Quest* quest = Arg<Quest>(state, 1);
    return PushBool(state, quest && quest->CanStart());
}

int IsQuestFinished(lua_State* state) {
    Entity* entity = GetEntityArg(state, 1);
    if (const auto* quest = dynamic_cast<Quest*>(entity))
        return PushBool(state, quest->state == Quest::StateFinished);
    const auto* linker = dynamic_cast<QuestLinker*>(entity);
    return PushBool(state, linker && linker->IsCompleted());
}

int GetQuestIteration(lua_State* state) {
    Entity* entity = GetEntityArg(state, 1);
    if (const auto* quest = dynamic_cast<Quest*>(entity)) return PushInt(state, quest->level);
    const auto* linker = dynamic_cast<QuestLinker*>(entity);
    return PushInt(state, linker ? linker->level : 0);
}

// The iteration is the quest's own; scripts cannot set it.
int SetQuestIteration(lua_State* /*state*/) {
    return 0;
}

// As StartStep: under a world-map route the linker only becomes the linked quest.
int LinkToQuest(lua_State* state) {
    QuestLinker* linker = Arg<QuestLinker>(state, 1);
    if (!linker) return 0;
    if (TakeMapRoute()) {
        ScriptGameplay::Get().SetLinkedQuest(linker);
        return 0;
    }
    if (linker->quest) linker->quest->FireOnVisibility();
    linker->LoadQuestLevel();
    return 0;
}

// Only the level of a quest linker has a level to return to.
int ReturnFromQuest(lua_State* /*state*/) {
    if (QuestLinker::questLevelLinker) QuestLinker::ReturnToPreviousLevel();
    return 0;
}

int SetQuestLinkerTotalSteps(lua_State* state) {
    if (QuestLinker* linker = Arg<QuestLinker>(state, 1))
        linker->progressTotal = GetIntArg(state, 2);
    return 0;
}

int IncreaseQuestLinkerCurrentStep(lua_State* state) {
    if (QuestLinker* linker = Arg<QuestLinker>(state, 1)) linker->progressDone += 1;
    return 0;
}

// The panel offers a quest through its linker; a quest without one is offered all the same,
// on a panel without the linker's texts, so that the script's wait ends with the answer.
int ShowQuestInterface(lua_State* state) {
    Entity* entity = GetEntityArg(state, 1);
    QuestLinker* linker = dynamic_cast<QuestLinker*>(entity);
    const auto* quest = dynamic_cast<Quest*>(entity);
    if (quest) linker = quest->linker;
    if (linker || quest) ScriptGameplay::Get().ShowQuestInterface(linker);
    return 0;
}

int IsQuestInterfaceFinished(lua_State* state) {
    return PushBool(state, !ScriptGameplay::Get().IsQuestInterfaceOpen());
}

int GetQuestInterfaceResult(lua_State* state) {
    return PushBool(state, ScriptGameplay::Get().GetQuestInterfaceResult());
}

// (step, condition, counter, text name, [ms]): without a time, or with 0 or less, the counter
// stays until another replaces it.
int ShowQuestCounterFunction(lua_State* state) {
    QuestStep* step = Arg<QuestStep>(state, 1);
    if (!step) return 0;
    const char* name = GetTextArg(state, 4);
    const TextTable* texts = TextTable::GetInstance();
    const int32_t label = texts ? texts->GetIndexByName(PooledString(name ? name : "")) : -1;
    const int32_t ms = lua_type(state, 5) == LUA_TNUMBER ? GetIntArg(state, 5) : -1;
    ShowQuestCounter(step, GetIntArg(state, 2), GetIntArg(state, 3), label, ms);
    return 0;
}

int ShowQuestCollectionCounter(lua_State* state) {
    if (QuestStep* step = Arg<QuestStep>(state, 1))
        ShowQuestCounter(step, NoCounterIndex, NoCounterIndex, NoCounterIndex, GetIntArg(state, 2));
    return 0;
}

int HideQuestCounter(lua_State* /*state*/) {
    ShowQuestCounter(nullptr, NoCounterIndex, NoCounterIndex, NoCounterIndex, NoCounterIndex);
    return 0;
}

int32_t CounterValue(lua_State* state, const QuestStep* step) {
    return step ? step->GetCounter(GetIntArg(state, 2), GetIntArg(state, 3)) : 0;
}

int GetQuestStepCounterValue(lua_State* state) {
    return PushInt(state, CounterValue(state, Arg<QuestStep>(state, 1)));
}

// The event's values are left out when 0, and the later ones then take the earlier names: the
// tracking server reads them that way.
int OnDreamCatcherHit(lua_State* state) {
    const QuestStep* step = Arg<QuestStep>(state, 1);
    if (!step) return 0;
    const int32_t value = CounterValue(state, step);
    const QuestLinker* linker = step->quest ? step->quest->linker : nullptr;
    const World* world = World::GetInstance();
    const bool a06 = world && strcasecmp(world->GetLevelName().c_str(), "a06") == 0;
    QuestServices::Get().SendTrackingEvent(DreamCatcherEventType,
                                           {linker ? linker->trackingId : 0,
                                            a06 ? DreamCatcherLevelA06 : DreamCatcherOtherLevel,
                                            value, DreamCatcherEnd});
    return 0;
}

int32_t IdOf(const Entity* entity) {
    return entity ? entity->GetId() : 0;
}

int GetQuestAttackerId(lua_State* state) {
    const int32_t index = GetIntArg(state, 1);
    const Quest* quest = Quest::currentAmbushQuest;
    if (!quest || index < 0 || size_t(index) >= quest->attackers.size()) return PushInt(state, 0);
    return PushInt(state, IdOf(quest->attackers[size_t(index)]));
}

int GetQuestNumAttackers(lua_State* state) {
    const Quest* quest = Quest::currentAmbushQuest;
    return PushInt(state, quest ? int32_t(quest->attackers.size()) : 0);
}

template <class Role, Role* (Quest::*Get)() const>
int GetAmbushRoleId(lua_State* state) {
    const Quest* quest = Quest::currentAmbushQuest;
    return PushInt(state, quest ? IdOf((quest->*Get)()) : 0);
}

int StartRace(lua_State* state) {
    if (RaceDef* race = Arg<RaceDef>(state, 1)) race->StartRace();
    return 0;
}

int EndRace(lua_State* state) {
    if (RaceDef* race = Arg<RaceDef>(state, 1)) race->EndRace();
    return 0;
}

int StartRoute(lua_State* state) {
    Npc* npc = Arg<Npc>(state, 1);
    RouteDef* route = Arg<RouteDef>(state, 2);
    if (npc && route) route->AssignTo(npc);
    return 0;
}

int PauseRoute(lua_State* state) {
    if (AICharacter* character = Arg<AICharacter>(state, 1)) character->PausePath();
    return 0;
}

int ResumeRoute(lua_State* state) {
    if (AICharacter* character = Arg<AICharacter>(state, 1)) character->ResumePath();
    return 0;
}

constexpr ScriptFunction QuestFunctions[] = {
    {"SetQuestAvailable", SetQuestAvailable},
    {"StopQuest", StopQuest},
    {"FinishQuest", FinishQuest},
    {"StartStep", StartStep},
    {"ModStepVar", ModStepVar},
    {"IsQuestStepActive", IsQuestStepActive},
    {"IsQuestStarted", IsQuestStarted},
    {"IsQuestAvailable", IsQuestAvailable},
    {"IsQuestFinished", IsQuestFinished},
    {"GetQuestIteration", GetQuestIteration},
    {"SetQuestIteration", SetQuestIteration},
    {"LinkToQuest", LinkToQuest},
    {"ReturnFromQuest", ReturnFromQuest},
    {"SetQuestLinkerTotalSteps", SetQuestLinkerTotalSteps},
    {"IncreaseQuestLinkerCurrentStep", IncreaseQuestLinkerCurrentStep},
    {"_ShowQuestInterface", ShowQuestInterface},
    {"IsQuestInterfaceFinished", IsQuestInterfaceFinished},
    {"GetQuestInterfaceResult", GetQuestInterfaceResult},
    {"ShowQuestCounter", ShowQuestCounterFunction},
    {"ShowQuestCollectionCounter", ShowQuestCollectionCounter},
    {"HideQuestCounter", HideQuestCounter},
    {"GetQuestStepCounterValue", GetQuestStepCounterValue},
    {"OnDreamCatcherHit", OnDreamCatcherHit},
    {"GetQuestAttackerId", GetQuestAttackerId},
    {"GetQuestNumAttackers", GetQuestNumAttackers},
    {"GetQuestVictimId", GetAmbushRoleId<Npc, &Quest::GetVictim>},
    {"GetQuestDesperateId", GetAmbushRoleId<Npc, &Quest::GetDesperate>},
    {"GetQuestVehicleId", GetAmbushRoleId<Vehicle, &Quest::GetVehicle>},
    {"StartRace", StartRace},
    {"EndRace", EndRace},
    {"StartRoute", StartRoute},
    {"PauseRoute", PauseRoute},
    {"ResumeRoute", ResumeRoute},
};

} // namespace

void RegisterQuestScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, QuestFunctions);
}
