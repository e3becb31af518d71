// A layout file as the game uses it: a menu page built from it element by element, updated
// under a finger and drawn; and the same file as a HUD layout at three screen factors, ticked,
// its zones registered and removed, and drawn.
#include "gui/GuiLevel.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/hud/HudPageKinds.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr int32_t StepMs = 40;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TouchManager touches;
    static InterfaceManager menus;
    // Pages build the HUD's map views and puzzle boards too, as in the game.
    static const bool hudKinds = (InstallHudPageKinds(), true);
    (void)hudKinds;
    std::unique_ptr<MemoryStream> stream = FuzzStream(data, size, "fuzz.level");
    stream->Open();
    InterfaceLevel layout;
    layout.Parse(*stream);
    {
        GuiPage page;
        page.BuildFromLevel(&layout);
        touches.PushTouchDown(1, 100, 100);
        touches.Update();
        page.Update(StepMs, 0, 0);
        touches.PushTouchMove(1, 100, 40);
        touches.Update();
        page.Update(StepMs, 0, 0);
        page.Draw(0, 0);
        touches.PushTouchUp(1, 100, 40);
        touches.Update();
        page.Update(StepMs, 0, 0);
        page.ClearScrollPanel(0);
        menus.ClearEvents();
    }
    for (int32_t factor : {1, 2, 3}) {
        std::unique_ptr<MemoryStream> again = FuzzStream(data, size, "fuzz.level");
        again->Open();
        GuiLevel hud;
        hud.Parse(*again, factor);
        hud.UpdateAnimations();
        hud.UpdateTweens();
        hud.RegisterTouchZones(true);
        hud.Draw();
        hud.RegisterTouchZones(false);
    }
    touches.Update();
    EndFuzzInput();
    return 0;
}
