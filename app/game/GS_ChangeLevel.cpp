/*
 * Carries the path of the next level through the teardown of the current one. The constructors
 * load the loading screen's content so that Render can draw it until Update swaps the states. One
 * Update does the whole change, after which this object no longer exists.
 */
#include "app/game/GS_ChangeLevel.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/GS_LoadLevel.h"
#include "app/game/GS_Title.h"
#include "app/game/GameStateStack.h"
#include "engine/core/Log.h"
#include "engine/core/PooledString.h"
#include "gui/LoadingScreen.h"

#include <utility>

GS_ChangeLevel::GS_ChangeLevel(const char* levelName)
    : path(FormatString("levels/%s.bquarn", levelName ? levelName : "")) {
    if (LoadingScreen* screen = LoadingScreen::GetInstance()) screen->Load();
}

GS_ChangeLevel::GS_ChangeLevel(ByPath, std::string levelPath) : path(std::move(levelPath)) {
    if (LoadingScreen* screen = LoadingScreen::GetInstance()) screen->Load();
}

GS_ChangeLevel* GS_ChangeLevel::ToPath(const std::string& levelPath) {
    return new GS_ChangeLevel(ByPath{}, levelPath);
}

bool GS_ChangeLevel::AcceptsLevelName(const char* levelName) {
    // The null test comes first, so the path check never sees a null name.
    if (levelName && GS_Title::IsSafeLevelPath(levelName)) return true;
    LogErrorPrintf("GS_ChangeLevel: level name \"%s\" leaves the game folder\n",
                   levelName ? levelName : "");
    return false;
}

void GS_ChangeLevel::Update() {
    // A local copy, because path is destroyed with this state before the loader is created.
    const std::string next = path;
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) {
        for (int32_t slot = 0; slot < GameStateStack::RingSize; ++slot) {
            if (GameStateStack::GetRingSlot(slot) != gameplay) continue;
            // The slot is emptied before the gameplay is deleted, so that DestroyAll doesn't find
            // a dangling pointer in the ring.
            GameStateStack::ClearRingSlot(slot);
            break;
        }
        delete gameplay;
    }
    // This deletes the change state too: nothing below touches a member.
    GameStateStack::DestroyAll();
    GameStateStack::ChangeStateClearHistory(new GS_LoadLevel(next));
}

void GS_ChangeLevel::Render() {
    if (LoadingScreen* screen = LoadingScreen::GetInstance()) screen->Draw();
}
