// The script functions that talk to the player: messages, dialogs, titles and questions, HUD
// reminders, markers, tutorials, the lock puzzle and the countdown, and the switches of the
// player's controls. Texts are named by their id names in the text table; while scripts are
// skipped a dialog never opens and reports itself open, so a waiting script runs on.
#include "engine/core/TextTable.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/quests/QuestServices.h"
#include "game/script/ScriptArgs.h"
#include "game/script/ScriptGameplay.h"
#include "game/script/ScriptSkipping.h"
#include "gui/GameScreens.h"
#include "gui/HudNotificationQueue.h"

#include <lua.hpp>

#include <string>
#include <string_view>

namespace {

enum MessageKind : int32_t { Timed = 1, Dialog = 2, Question = 3, Title = 4 };
constexpr int32_t TitleMs = 3000;
constexpr int16_t ReminderKind = HudNotificationQueue::Message;
constexpr int16_t ReminderValue = -1;
constexpr int32_t TutorialTrackingEvent = 13731;
constexpr int32_t TutorialModeOn = 14101;
constexpr int32_t TutorialModeOff = 14102;

ScriptGameplay& Play() {
    return ScriptGameplay::Get();
}

int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value);
    return 1;
}

// The text of the name in argument index; "" for an unknown name or without a text table.
std::string TextArg(lua_State* state, int index) {
    const char* name = GetTextArg(state, index);
    const TextTable* texts = TextTable::GetInstance();
    const char* text = name && texts ? texts->GetTextByName(PooledString(name)) : nullptr;
    return std::string(text ? text : "");
}

int ShowMessage(lua_State* state) {
    const std::string text = TextArg(state, 1);
    Play().ShowMessage(text, Timed, GetIntArg(state, 2));
    return 0;
}

int StartDialog(lua_State* state) {
    if (ScriptSkipping::IsRaised()) return 0;
    const std::string text = TextArg(state, 1);
    Play().ShowMessage(text, Dialog, GetIntArg(state, 2));
    return 0;
}

int ShowTitle(lua_State* state) {
    Play().ShowMessage(TextArg(state, 1), Title, TitleMs);
    return 0;
}

int HideMessage(lua_State* /*state*/) {
    Play().HideMessage();
    return 0;
}

// A timed message leaves the player playing; a dialog, question or title holds the script.
int IsDialogOpen(lua_State* state) {
    return PushBool(state, ScriptSkipping::IsRaised() || Play().GetMessageKind() > Timed);
}

// (question, answer 1, icon 1, answer 2, icon 2): the icons are read and not shown.
int StartQuestion(lua_State* state) {
    const std::string question = TextArg(state, 1);
    const std::string first = TextArg(state, 2);
    GetIntArg(state, 3);
    const std::string second = TextArg(state, 4);
    GetIntArg(state, 5);
    Play().StartQuestion(question, first, second, std::string());
    return 0;
}

int GetLastQuestionAnswer(lua_State* state) {
    return PushBool(state, Play().GetLastQuestionAnswer());
}

// (text name, replace): a message banner of the text, at once in place of the one shown or
// after those waiting.
int AddReminder(lua_State* state) {
    const char* name = GetTextArg(state, 1);
    const bool replace = GetBoolArg(state, 2);
    HudNotificationQueue* queue = HudNotificationQueue::GetInstance();
    const TextTable* texts = TextTable::GetInstance();
    if (!queue) return 0;
    const int32_t index =
        name && texts ? texts->GetIndexByName(PooledString(name)) : HudNotificationQueue::NoTextId;
    if (replace)
        queue->PushReplacingCurrent(ReminderKind, index, ReminderValue);
    else
        queue->PushId(ReminderKind, index, ReminderValue);
    return 0;
}

int CleanReminders(lua_State* /*state*/) {
    if (HudNotificationQueue* queue = HudNotificationQueue::GetInstance()) queue->ClearPending();
    return 0;
}

// (entity, on, [kind]): a spawn area marks the characters it spawns from now on; any other
// entity gets or loses its own marker.
int SetMarker(lua_State* state) {
    Entity* entity = GetEntityArg(state, 1);
    const bool on = GetBoolArg(state, 2);
    const char* kind = GetTextArg(state, 3);
    if (!entity) return 0;
    if (auto* area = dynamic_cast<NPCSpawnArea*>(entity))
        area->SetMarkerKind(on, kind);
    else
        Play().SetMarker(entity, on, NPCSpawnArea::MarkerIconOf(kind));
    return 0;
}

// The name's bytes must match an entry's exactly: case and length included.
int ShowTutorial(lua_State* state) {
    const int type = lua_type(state, 1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return 0;
    size_t length = 0;
    const char* name = lua_tolstring(state, 1, &length);
    const int32_t index = GameScreens::Get().FindTutorial(std::string_view(name, length));
    if (index >= 0) Play().ShowTutorial(index);
    return 0;
}

int CleanTutorials(lua_State* /*state*/) {
    Play().CleanTutorials();
    return 0;
}

int IsTutorialFinished(lua_State* state) {
    return PushBool(state, !Play().IsTutorialShowing());
}

int SetTutorialMode(lua_State* state) {
    Play().SetTutorialMode(GetBoolArg(state, 1));
    return 0;
}

int SetTrackingTutorialMode(lua_State* state) {
    QuestServices::Get().SendTrackingEvent(
        TutorialTrackingEvent, {GetBoolArg(state, 1) ? TutorialModeOn : TutorialModeOff});
    return 0;
}

int ShowPushNotificationPopup(lua_State* /*state*/) {
    GameScreens::Get().ShowPushNotificationsOffer();
    return 0;
}

// (min moves, max moves, tries): the lock puzzle.
int StartCarRush(lua_State* state) {
    Play().StartLockPuzzle(GetIntArg(state, 1), GetIntArg(state, 2), GetIntArg(state, 3));
    return 0;
}

int GetMinigameResult(lua_State* state) {
    return PushBool(state, Play().GetMinigameResult());
}

int IsPlaying(lua_State* state) {
    return PushBool(state, Play().IsPlaying());
}

int StartCountdown(lua_State* /*state*/) {
    Play().StartCountdown();
    return 0;
}

// A skip ends the countdown at once.
int IsCountdownFinished(lua_State* state) {
    if (ScriptSkipping::IsRaised()) Play().StopCountdown();
    return PushBool(state, Play().IsCountdownFinished());
}

int DoNothing(lua_State* /*state*/) {
    return 0;
}

// The control switches in the gameplay state's order.
enum ControlSwitch : int32_t {
    Vpad,
    Roll,
    Shoot,
    Aim,
    SpawnHorse,
    Spur,
    Menus,
    HorseActions,
    Bashing,
    QuestTeleport,
    CloseQuestInterface,
    ExitQuest,
};

template <ControlSwitch Switch>
int SetSwitch(lua_State* state) {
    Play().SetControlSwitch(Switch, GetBoolArg(state, 1));
    return 0;
}

constexpr ScriptFunction DialogFunctions[] = {
    {"ShowMessage", ShowMessage},
    {"StartDialog", StartDialog},
    {"ShowTitle", ShowTitle},
    {"HideMessage", HideMessage},
    {"IsDialogOpen", IsDialogOpen},
    {"StartQuestion", StartQuestion},
    {"GetLastQuestionAnswer", GetLastQuestionAnswer},
    {"AddReminder", AddReminder},
    {"CleanReminders", CleanReminders},
    {"SetMarker", SetMarker},
    {"_ShowTutorial", ShowTutorial},
    {"CleanTutorials", CleanTutorials},
    {"_IsTutorialFinished", IsTutorialFinished},
    {"SetTutorialMode", SetTutorialMode},
    {"SetTrackingTutorialMode", SetTrackingTutorialMode},
    {"ShowPushNotificationPopup", ShowPushNotificationPopup},
    {"StartCarRush", StartCarRush},
    {"GetMinigameResult", GetMinigameResult},
    {"IsPlaying", IsPlaying},
    {"_TheFinalCountDown", StartCountdown},
    {"_IsTheFinalCountDownFinished", IsCountdownFinished},
    {"SetSlotMachineEnabled", DoNothing},
    {"SetVpadEnabled", SetSwitch<Vpad>},
    {"SetRollEnabled", SetSwitch<Roll>},
    {"SetShootEnabled", SetSwitch<Shoot>},
    {"SetAimEnabled", SetSwitch<Aim>},
    {"SetSpawnHorseEnabled", SetSwitch<SpawnHorse>},
    {"SetSpurEnabled", SetSwitch<Spur>},
    {"SetMenusEnabled", SetSwitch<Menus>},
    {"SetHorseActionsEnabled", SetSwitch<HorseActions>},
    {"SetBashingEnabled", SetSwitch<Bashing>},
    {"SetQuestTeleportEnabled", SetSwitch<QuestTeleport>},
    {"SetCloseQuestInterfaceEnabled", SetSwitch<CloseQuestInterface>},
    {"SetExitQuestEnabled", SetSwitch<ExitQuest>},
};

} // namespace

void RegisterDialogScriptFunctions(LuaManager& host) {
    RegisterFunctionTable(host, DialogFunctions);
}
