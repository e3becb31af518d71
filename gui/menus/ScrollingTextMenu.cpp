/*
 * A derived menu fills the panel with BeginList, then AddLine for each text, then EndList, which
 * resets the scroll position. Update moves the list, runs the page and the derived hook, and only
 * then reads the back key and the clicks.
 */
#include "gui/menus/ScrollingTextMenu.h"

#include "gui/GuiPage.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/menus/MenuServices.h"
#include "render/driver/Renderer.h"

#include <cstring>

namespace {

constexpr int32_t LineFont = 0;
constexpr int32_t LineVAlign = 0;
constexpr int32_t LineHAlign = 1;
constexpr int32_t NoFace = -1;
constexpr int32_t LineColour = -1;

GuiScrollPanel* PanelOf(const Menu& menu) {
    return dynamic_cast<GuiScrollPanel*>(menu.GetElement(ScrollingTextMenu::PanelElement));
}

} // namespace

void ScrollingTextMenu::BeginList() {
    lastLine = nullptr;
    if (GuiPage* page = GetPage()) page->ClearScrollPanel(PanelElement);
}

void ScrollingTextMenu::AddLine(const char* text, bool front) {
    GuiPage* page = GetPage();
    // The text must not be null, as its first character is read here. Only the empty string and a
    // single space are skipped; two spaces still make a line.
    if (!page || text[0] == '\0' || std::strcmp(text, " ") == 0) return;
    // The box keeps a copy: the text table may be loaded anew while the list is shown.
    GuiTextBox* line =
        front ? page->AddTextBoxFront(LineContainer, text, LineFont, LineVAlign, LineHAlign, NoFace,
                                      true, LineColour, false, false, false)
              : page->AddTextBox(LineContainer, text, LineFont, LineVAlign, LineHAlign, NoFace,
                                 true, LineColour, false, false, false);
    // When no box was made, the last line stays the one added before.
    if (line) lastLine = line;
}

void ScrollingTextMenu::EndList() {
    if (GuiScrollPanel* panel = PanelOf(*this)) panel->ScrollToStart();
}

int32_t ScrollingTextMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    game.HideAdBanner();
    if (GuiScrollPanel* panel = PanelOf(*this); panel && panel->AutoScroll(dtMs))
        panel->ScrollToStart(); // the list loops
    Menu::Update(dtMs);
    AfterPageUpdate();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // The back key ends the step before the clicks are read, so a back button clicked in the same
    // step cannot request a second pop.
    if (game.TakeBackRequest()) {
        if (menus) menus->RequestPop();
        return Finished;
    }
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        // Every event read plays the sound, whatever was clicked; the events after the back button
        // are not read.
        PlaySound(BackSound);
        if (TextIdOf(GetEvent(i)) != BackButtonText) continue;
        if (menus) menus->RequestPop();
        break;
    }
    return Finished;
}

void ScrollingTextMenu::Draw(int32_t x, int32_t y) {
    MenuServices::Get().DrawScene();
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (viewport) {
        renderer->FillRect(Rect{0, 0, viewport->Width(), viewport->Height()}, OverlayColour);
        SetClipRectXYWH(0, 0, viewport->Width(), viewport->Height());
    }
    Menu::Draw(x, y);
    // Cleared under the same condition that set it, so the clip does not carry over into whatever
    // is drawn next.
    if (viewport) ClearClipRect();
}
