/*
 * Shows one message and waits for the continue button. SetText puts the message on the page, and
 * Update reports Finished only in the step whose events include that button.
 */
#include "gui/menus/MessagePanelMenu.h"

#include "gui/GuiPage.h"
#include "gui/menus/MenuServices.h"

namespace {

constexpr int32_t ClearedContainer = 0;
constexpr int32_t MessageContainer = 1;
constexpr int32_t MessageFont = 0;
constexpr int32_t MessageAlign = 1;
constexpr int32_t NoFace = -1;
constexpr int32_t MessageColour = -1;

} // namespace

int32_t MessagePanelMenu::Update(int32_t dtMs) {
    MenuServices::Get().HideAdBanner();
    Menu::Update(dtMs);
    int32_t result = Running;
    // Each event plays the sound, but only ContinueText ends the panel, and later events cannot
    // undo that.
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        PlaySound(SelectSound);
        if (TextIdOf(GetEvent(i)) == ContinueText) result = Finished;
    }
    return result;
}

GuiTextBox* MessagePanelMenu::SetText(const char* text) {
    GuiPage* page = GetPage();
    if (!page) return nullptr;
    page->ClearScrollPanel(ClearedContainer);
    return page->AddTextBox(MessageContainer, text ? text : "", MessageFont, MessageAlign,
                            MessageAlign, NoFace, true, MessageColour, false, false, false);
}
