/*
 * Keeps the title menu running while it polls a property for a level to load. The first two
 * updates only count, so neither the menus nor the property are touched until the third.
 */
#include "app/game/GS_Title.h"

#include "app/game/GS_LoadLevel.h"
#include "app/game/GameStateStack.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"

namespace {

// The updates before the state looks at the "level" property.
constexpr int32_t QuietUpdates = 2;

} // namespace

GS_Title::GS_Title() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestPush(TitleMenu);
}

// Compares whole parts between slashes of either kind: "a/../b" fails on its second part, while
// "maps/a..b" passes. After the last part, start is one past the size, which ends the loop before
// compare could throw.
bool GS_Title::IsSafeLevelPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const size_t stop = end == std::string::npos ? path.size() : end;
        if (path.compare(start, stop - start, "..") == 0) return false;
        start = stop + 1;
    }
    return true;
}

void GS_Title::Update() {
    if (frameCount < QuietUpdates) {
        ++frameCount;
        return;
    }
    Application* application = System::GetApplication();
    const int32_t stepMs = application ? static_cast<int32_t>(application->GetStepTime().ms) : 0;
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->Update(stepMs);
    if (!application) return;
    const std::string level = application->GetPropertyString(PooledString("level"));
    if (level.empty()) return;
    if (!IsSafeLevelPath(level)) {
        // The property is read in every update, so without this test the same path would fill the
        // log.
        if (level != rejectedPath)
            LogErrorPrintf("GS_Title: level path \"%s\" leaves the game folder\n", level.c_str());
        rejectedPath = level;
        return;
    }
    GameStateStack::ChangeState(new GS_LoadLevel(level));
}

void GS_Title::Render() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->Draw();
    if (SpriteBank* sprites = SpriteBank::GetInstance()) sprites->FlushAll();
}
