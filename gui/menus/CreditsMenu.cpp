/*
 * Rebuilds the scrolling credit list on entering or returning, running one of its texts through a
 * version format, and after page updates keeps a sprite level with the list's last line.
 */
#include "gui/menus/CreditsMenu.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/TextTable.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/menus/MenuServices.h"

#include <string>

std::string CreditsMenu::VersionLine(const char* version) {
    std::string line;
    CheckedFormat(line, Text(VersionText), "s", version);
    // A result of 256 characters or more is cut to 255, which leaves one place for the end that
    // VersionLineSize counts in.
    if (line.size() >= VersionLineSize) line.resize(VersionLineSize - 1);
    return line;
}

void CreditsMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (state != Entering && state != Returning) return;
    BeginList();
    for (int32_t id = FirstText; id <= LastText; ++id) {
        if (id == VersionText)
            AddLine(VersionLine(MenuServices::Get().GetGameVersion()).c_str(), true);
        else
            AddLine(Text(id));
    }
    const TextTable* texts = TextTable::GetInstance();
    if (GuiElement* decoration = GetElement(DecorationElement))
        decoration->SetVisible(texts && texts->GetLanguage() == DecorationLanguage);
    EndList();
}

void CreditsMenu::AfterPageUpdate() {
    auto* decoration = dynamic_cast<GuiSprite*>(GetElement(DecorationElement));
    // Without a last line there is no height to follow, so the sprite stays where it is.
    if (!decoration || !GetLastLine()) return;
    // Moving the sprite moves its animation with it.
    decoration->SetLocalPosition(decoration->GetX(), GetLastLine()->GetY());
}
