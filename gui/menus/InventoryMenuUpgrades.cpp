// The upgrade tab: a grid of one weapon's upgrade cells (four kinds of five levels), the
// selected cell's buy or lock look, the cell a locked one waits for, and the connectors that
// show the requirements between cells.
#include "engine/core/CheckedFormat.h"
#include "engine/core/TextTable.h"
#include "engine/core/Utf8Cut.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/Inventory.h"
#include "gui/GuiButton.h"
#include "gui/GuiElement.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/Sprite.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/StatBarScale.h"
#include "gui/menus/UpgradeConnector.h"
#include "gui/menus/UpgradePrerequisite.h"

#include <algorithm>

namespace {

// A cell's code is kind * Levels + level, which is also its index in upgradeCells: code 13 is kind
// 2, level 3. Dividing by Levels gives the kind back and the remainder gives the level.
constexpr int32_t Kinds = WeaponDef::UpgradeKinds;
constexpr int32_t Levels = WeaponDef::UpgradeLevels;
constexpr int32_t ConnectorSpriteEntry = 5;

// Records of a cell.
enum CellRecord : int32_t {
    MarkA = 0,
    FrameSprite = 1,
    BuyMark = 2,
    MarkB = 5,
    ButtonHolder = 6,
    SizeRecord = 7,
    KindIcon = 8,
    MarkC = 9,
    ValueHolder = 10,
    ValueMark = 11,
    PriceHolder = 12,
    CurrencyIcon = 13,
    MarkD = 14,
    LockMark = 17,
};
constexpr int32_t FrameHighlighted = 70, FramePlain = 66;
constexpr int32_t CoinIcon = 21, CashIcon = 22;
constexpr float CurrencyIconScale = 0.7f;
constexpr int32_t OwnedStyle = 1225;
constexpr int32_t BuyableStyle = 1162, BuyablePressed = 1171;
constexpr int32_t LockedStyle = 1180, LockedPressed = 1207;
constexpr int32_t CellValueFormat = 737, SelectedValueFormat = 768, KindNameFirst = 96;
// Page records of the upgrade tab.
constexpr int32_t SummaryHolder = 103;
// Indexed by upgrade kind, like KindBars. The value text of the selected upgrade goes into the
// holder of its kind.
constexpr int32_t KindValueHolders[Kinds] = {18, 30, 36, 42};
constexpr int32_t EmptiedOnSelection[] = {103, 17, 23, 29, 35, 41};
constexpr int32_t EmptiedOnBuild[] = {17, 23, 29, 35, 41};
constexpr size_t SummaryMax = 63;
// The bar of each upgrade kind.
constexpr int32_t KindBars[Kinds] = {InventoryMenu::DamageBar, InventoryMenu::RateBar,
                                     InventoryMenu::ReloadBar, InventoryMenu::ClipBar};

// A null page or a record the layout lacks is skipped, so callers can name records without testing
// for them first.
void Show(GuiPage* page, int32_t record, bool on) {
    if (GuiElement* element = page ? page->GetElement(record) : nullptr) element->SetVisible(on);
}

void ShowAll(GuiPage* page, std::initializer_list<int32_t> records, bool on) {
    for (int32_t record : records) Show(page, record, on);
}

// Works on sprite records alone: for another element type the cast gives null and nothing changes.
void SetFrame(GuiPage* page, int32_t record, int32_t frame) {
    if (auto* sprite = dynamic_cast<GuiSprite*>(page ? page->GetElement(record) : nullptr))
        sprite->frame = frame;
}

void Clear(GuiElement* element) {
    if (element) element->ClearRuntimeChildren();
}

// The stat of an upgrade kind at an upgrade level (0..5) and the largest over the owned weapons.
float KindStat(const WeaponDef& def, int32_t kind, int32_t level) {
    // The level counts the upgrades already bought, so 0 is the bare weapon and buying the cell
    // with index l leads to the stat at l + 1.
    switch (kind) {
    case WeaponDef::UpgradeDamage:
        return def.GetDamagePerShot(level);
    case WeaponDef::UpgradeRate:
        return def.GetFireRate(level);
    case WeaponDef::UpgradeReload:
        return def.GetReloadSpeed(level);
    default:
        return def.GetClipSize(level);
    }
}

// Must pick the same stat as KindStat for a kind, since the two are set against each other in one
// bar.
float KindMaximum(const Inventory& inventory, int32_t kind) {
    switch (kind) {
    case WeaponDef::UpgradeDamage:
        return inventory.GetMaxWeaponDamage();
    case WeaponDef::UpgradeRate:
        return inventory.GetMaxWeaponFireRate();
    case WeaponDef::UpgradeReload:
        return inventory.GetMaxWeaponReloadSpeed();
    default:
        return inventory.GetMaxWeaponClipSize();
    }
}

// Damage is shown as its logarithm, the other kinds as the logarithm of the stat + 1.
stat_bar_scale::Bar KindBar(int32_t kind, float stat, float maximum) {
    return kind == WeaponDef::UpgradeDamage ? stat_bar_scale::Damage(stat, maximum)
                                            : stat_bar_scale::PlusOne(stat, maximum);
}

// Without a slot the levels are zeros, so callers get a filled array in either case.
void SlotLevels(const WeaponInstance* slot, int32_t (&levels)[Kinds]) {
    for (int32_t k = 0; k < Kinds; ++k) levels[k] = slot ? slot->GetUpgradeLevel(k) : 0;
}

// The value text of an upgrade: a plain number for the clip size, else the localised format.
std::string ValueText(int32_t kind, int32_t value, int32_t formatText) {
    std::string text;
    if (kind == WeaponDef::UpgradeClip)
        text = std::to_string(value);
    else
        CheckedFormat(text, Menu::Text(formatText), "d", value);
    return text;
}

GuiTextBox* AddText(GuiPage* page, int32_t record, const std::string& text, int32_t hAlign = 0) {
    // Null when the page or the holder is missing. A holder is not emptied here, so one that is
    // used again has to be cleared by the caller first.
    if (!page || !page->GetElement(record)) return nullptr;
    return page->AddTextBox(record, text.c_str(), 0, 0, hAlign, 0, true, -1, false, false, false);
}

// The plain look of a cell that is neither selected nor the target.
void PlainLook(GuiPage* cell) {
    // Undoes the marks that UpdateUpgradeSelection sets on the selected cell and on the target.
    // The two lists together cover the marks switched there, so a mark added to one of those looks
    // has to be added here too.
    ShowAll(cell, {ValueMark, BuyMark, MarkA, LockMark, MarkD}, false);
    ShowAll(cell, {MarkC, MarkB, KindIcon}, true);
}

} // namespace

// Rebuilds the cells for the shown weapon and sets the bars to its present stats. The target and
// the cell pointers are dropped before the grid is emptied, because they point at pages held by
// the grid and would otherwise outlive them.
void InventoryMenu::BuildUpgradeGrid() {
    upgradeCells.clear();
    prerequisiteCell = nullptr;
    prerequisiteCode = NoSelection;
    prerequisiteCashPrice = 0;
    upgradeValueText.clear();
    GuiElement* grid = GetElement(GridList);
    Clear(grid);
    const WeaponDef* def = shownSlot ? shownSlot->definition : nullptr;
    const bool blade = def && def->weaponType == WeaponDef::BladeType;
    GuiPage* page = GetPage();
    Show(page, 14, true);
    // A blade has a single kind of upgrade here, so the elements of the other kinds are hidden
    // and, below, just holder 17 is emptied.
    for (int32_t record : {20, 26, 32, 38}) Show(page, record, !blade);
    Show(page, 43, true);
    for (int32_t record : EmptiedOnBuild)
        if (!blade || record == 17) Clear(GetElement(record));
    for (int32_t i = DamageBar; i <= ClipBar; ++i) statBars[i].extraValue = 0;
    InterfaceManager* manager = InterfaceManager::GetInstance();
    // By now the grid and the cell vector are empty, which the selection and drawing methods read
    // as nothing to select or connect.
    if (!def || !grid || !manager) return;

    int32_t levels[Kinds];
    SlotLevels(shownSlot, levels);
    const TextTable* texts = TextTable::GetInstance();
    auto* list = dynamic_cast<GuiList*>(grid);
    // A blade gets kind 0 alone, so its five cells have codes 0 to 4. Kinds must be built in
    // ascending order without gaps, or index and code would no longer agree.
    for (int32_t k = 0; k < (blade ? 1 : Kinds); ++k) {
        for (int32_t j = 0; j < Levels; ++j) {
            std::unique_ptr<GuiPage> cell = manager->CreatePage(UpgradeLayout);
            // With two upgrades bought, cells 0 and 1 are owned, cell 2 is the next one and cells
            // 3 and 4 lie beyond it.
            const bool owned = j < levels[k];
            const bool next = j == levels[k];
            // A cash price below 1 means the upgrade is sold for coins. The icon and the number
            // shown both follow from this one test, so they agree.
            const int32_t cash = def->GetUpgradeCashPrice(k, j);
            if (auto* icon = dynamic_cast<GuiSprite*>(cell->GetElement(CurrencyIcon))) {
                icon->ShowFrameSized(cash < 1 ? CoinIcon : CashIcon);
                icon->scaleX = icon->scaleY = CurrencyIconScale;
                icon->alpha = 1.0f;
            }
            const float price = static_cast<float>(cash >= 1 ? cash : def->GetUpgradePrice(k, j));
            // Null when there is no text table or it yields no string; the price is then written
            // as plain digits.
            const char* priceText = texts ? texts->FormatNumberLocal(price, false) : nullptr;
            AddText(cell.get(), PriceHolder,
                    CutUtf8(priceText ? priceText : std::to_string(static_cast<int32_t>(price)),
                            CellTextMax));
            Show(cell.get(), ValueMark, false);
            AddText(
                cell.get(), ValueHolder,
                CutUtf8(ValueText(k, def->GetUpgradeValue(k, j), CellValueFormat), CellTextMax));
            if (auto* icon = dynamic_cast<GuiSprite*>(cell->GetElement(KindIcon))) {
                // The layout's frame is the damage icon; each kind has a plain and an owned one.
                const InterfaceLevel* layout = icon->GetLayout();
                const int32_t base =
                    layout ? layout->GetWord(icon->GetIndex(), InterfaceLevel::SpriteFrameWord)
                           : icon->frame;
                // The base is read from the layout instead of the sprite's current frame where
                // possible. Kind 2 takes base + 4 when not owned and base + 5 when owned.
                icon->ShowFrameSized(base + k * 2 + (owned ? 1 : 0));
            }
            ShowAll(cell.get(), {BuyMark, LockMark, MarkA, MarkD}, false);
            int32_t style = LockedStyle, pressed = LockedPressed;
            // Owned cells get one style for both faces. The next cell counts as buyable only if
            // its requirements are met too; otherwise it keeps the locked style set above.
            if (owned)
                style = pressed = OwnedStyle;
            else if (next && def->AreUpgradeRequirementsMet(k, j, levels))
                style = BuyableStyle, pressed = BuyablePressed;
            // The cell's code travels as the button's value and comes back as event->value in
            // UpdateUpgradeSelection. NoTextId matters as well, since that method ignores events
            // that carry a text id.
            if (cell->GetElement(ButtonHolder))
                cell->AddButton(ButtonHolder, -1, -1, -1, -1, 0, NoTextId, style, pressed,
                                k * Levels + j, false);
            // Ownership leaves the unique_ptr here and the page goes to the grid; upgradeCells
            // keeps a plain pointer that must not be deleted.
            GuiPage* raw = cell.release();
            upgradeCells.push_back(raw);
            if (list)
                list->AddItem(raw);
            else
                grid->AddChild(raw);
        }
    }
    for (int32_t k = 0; k < Kinds; ++k) {
        if (k > 0 && blade) break;
        const Inventory* inventory = Inventory::GetInstance();
        // Without an inventory the maximum is 0, and the bar is still set from it.
        const float max = inventory ? KindMaximum(*inventory, k) : 0;
        stat_bar_scale::Bar bar = KindBar(k, KindStat(*def, k, levels[k]), max);
        statBars[KindBars[k]].SetValue(bar.value, bar.maxValue);
    }
}

// Looks up the cell that has to be bought before the given one. On success it also records that
// cell's code and cash price in the menu; on a null result those two members stay as they were, so
// the caller resets them beforehand.
GuiPage* InventoryMenu::FindMissingPrerequisite(const WeaponInstance* slot, int32_t kind,
                                                int32_t level) {
    const WeaponDef* def = slot ? slot->definition : nullptr;
    if (!def) return nullptr;
    int32_t levels[Kinds];
    SlotLevels(slot, levels);
    const int32_t code = upgrade_prerequisite::Find(*def, levels, kind, level);
    // The second test matters for a blade: its grid has five cells, so a code of 5 or more has no
    // page to return.
    if (code == upgrade_prerequisite::None || code >= static_cast<int32_t>(upgradeCells.size()))
        return nullptr;
    prerequisiteCode = code;
    prerequisiteCashPrice = def->GetUpgradeCashPrice(code / Levels, code % Levels);
    return upgradeCells[code];
}

// Handles the first event of the step. Each early return comes before anything is changed, so a
// click that selects nothing leaves the old selection, bars and texts in place.
void InventoryMenu::UpdateUpgradeSelection() {
    if (GetEventCount() == 0) return;
    GuiElement* event = GetEvent(0);
    if (!event || TextIdOf(event) != NoTextId) return;
    const WeaponDef* def = shownSlot ? shownSlot->definition : nullptr;
    const int32_t code = event->value;
    // Only the grid's own cells: a value from elsewhere names no cell.
    if (!def || code < 0 || code >= static_cast<int32_t>(upgradeCells.size())) return;
    const int32_t k = code / Levels, l = code % Levels;
    int32_t levels[Kinds];
    SlotLevels(shownSlot, levels);
    // The clicked button's currency mark (its aux word): 0 coins, 1 cash; the grid adds its
    // buttons with 0.
    const auto* button = dynamic_cast<const GuiButton*>(event);
    const int32_t mark = button ? button->GetAux() : CoinCurrency;
    // A repeated click on the selected cell with the same currency does nothing; the sound is not
    // played again and the bar does not restart.
    if (code == selection && mark == currency) return;
    // Owned cells cannot be selected: with levels[k] at 2, l = 0 and l = 1 return here and l = 2
    // goes on.
    if (l + 1 <= levels[k]) return;

    // The old selection and the old target lose their look before the new ones get theirs. In the
    // reverse order a cell that was the target and is now selected would end up plain.
    if (upgradeSelection >= 0 && upgradeSelection < static_cast<int32_t>(upgradeCells.size()))
        PlainLook(upgradeCells[upgradeSelection]);
    if (prerequisiteCell) PlainLook(prerequisiteCell);
    // The menu's selection is what the buy press buys; the highlighted cell gets the plain look
    // when another one is chosen.
    selection = upgradeSelection = code;
    currency = mark;
    PlaySound(UpgradeSelectSound);

    const Inventory* inventory = Inventory::GetInstance();
    // Sets the bars back to the present stats, which removes the preview of the cell selected
    // before; the chosen kind gets its own preview further down.
    for (int32_t kind = 0; kind < Kinds; ++kind) {
        const float max = inventory ? KindMaximum(*inventory, kind) : 0;
        stat_bar_scale::Bar bar = KindBar(kind, KindStat(*def, kind, levels[kind]), max);
        statBars[KindBars[kind]].SetValue(bar.value, bar.maxValue);
    }
    // The kinds' value holders are emptied as well, so that each shows one value text.
    for (int32_t record : EmptiedOnSelection) Clear(GetElement(record));
    for (int32_t record : KindValueHolders) Clear(GetElement(record));
    for (int32_t i = DamageBar; i <= ClipBar; ++i) statBars[i].extraValue = 0;

    // The cell must be the very next level of its kind and have its requirements met. Anything
    // else gets the lock look.
    const bool buyable = l == levels[k] && def->AreUpgradeRequirementsMet(k, l, levels);
    // Reset first because FindMissingPrerequisite writes these members just when it finds a cell;
    // a buyable cell must not keep the target of an earlier selection.
    prerequisiteCell = nullptr;
    prerequisiteCode = NoSelection;
    prerequisiteCashPrice = 0;
    if (!buyable) prerequisiteCell = FindMissingPrerequisite(shownSlot, k, l);

    const float max = inventory ? KindMaximum(*inventory, k) : 0;
    const stat_bar_scale::Bar now = KindBar(k, KindStat(*def, k, levels[k]), max);
    // The preview is for the clicked cell, not for the next purchase: with one level owned and l =
    // 3, the bar runs from the stat at level 1 to the stat at level 4.
    const stat_bar_scale::Bar after = KindBar(k, KindStat(*def, k, l + 1), max);
    AnimatedGauge& bar = statBars[KindBars[k]];
    bar.SetValues(now.value, after.value, now.maxValue);
    // This is the stat itself, while the values given to SetValues are on the logarithmic scale of
    // KindBar.
    bar.extraValue = KindStat(*def, k, l + 1);
    // The fuller of the two bar ends decides the alignment of the value text. With ends 2 and 3 of
    // 8 the ratio is 0.375 and alignment 2 is used; from 0.5 on it is 0. A maximum of 0 gives
    // ratio 0 instead of a division by zero.
    const float ratio = now.maxValue > 0 ? std::max(now.value, after.value) / now.maxValue : 0;

    upgradeValueText =
        CutUtf8(ValueText(k, def->GetUpgradeValue(k, l), SelectedValueFormat), CellTextMax);
    GuiPage* page = GetPage();
    upgradeValueBox = AddText(page, KindValueHolders[k], upgradeValueText, ratio < 0.5f ? 2 : 0);
    upgradeLine.clear();
    // The summary is cut to SummaryMax after formatting, so the kind's name comes first and the
    // value is what a long line loses.
    if (CheckedFormat(upgradeLine, "%s %s", "ss", Text(KindNameFirst + k),
                      upgradeValueText.c_str()))
        upgradeLine = CutUtf8(upgradeLine, SummaryMax);
    AddText(page, SummaryHolder, upgradeLine);

    // The target takes the buy look, which points to the cell to get first. The selected cell is
    // painted after it, so the selected look has the last word.
    if (prerequisiteCell) {
        ShowAll(prerequisiteCell, {ValueMark, MarkA, BuyMark, MarkD}, true);
        ShowAll(prerequisiteCell, {MarkC, MarkB, LockMark, KindIcon}, false);
        SetFrame(prerequisiteCell, FrameSprite, FrameHighlighted);
    }
    GuiPage* cell = upgradeCells[code];
    ShowAll(cell, {ValueMark, MarkA}, true);
    ShowAll(cell, {MarkC, MarkB, KindIcon}, false);
    // The buy and lock marks exclude each other, and the highlighted frame goes with the buy mark.
    ShowAll(cell, {BuyMark, MarkD}, buyable);
    Show(cell, LockMark, !buyable);
    SetFrame(cell, FrameSprite, buyable ? FrameHighlighted : FramePlain);
}

// Draws one connector between two given cells. The pages are turned into their codes by searching
// upgradeCells; a null page or one from elsewhere is not found, and nothing is drawn.
void InventoryMenu::DrawConnector(const GuiPage* a, const GuiPage* b, int32_t step, bool unmet) {
    auto at = [this](const GuiPage* cell) {
        auto found = std::find(upgradeCells.begin(), upgradeCells.end(), cell);
        return found == upgradeCells.end() ? -1
                                           : static_cast<int32_t>(found - upgradeCells.begin());
    };
    const int32_t from = at(a), to = at(b);
    if (from < 0 || to < 0) return;
    std::vector<CellRect> cells;
    int32_t w = 0, h = 0;
    // The rectangles are read from the cells on each call, so the connector follows cells that
    // have moved since the last draw.
    CellRects(cells, w, h);
    std::vector<ConnectorPiece> pieces;
    upgrade_connector::Walk(cells, from, to, w, h, step, unmet,
                            static_cast<int32_t>(GetSpriteUnitScale()), pieces);
    PaintConnectorPieces(pieces);
}

// Draws the connectors of the whole grid from the weapon's present levels; without a weapon or
// cells there is nothing to walk.
void InventoryMenu::DrawUpgradeConnectors() {
    const WeaponDef* def = shownSlot ? shownSlot->definition : nullptr;
    if (!def || upgradeCells.empty()) return;
    int32_t levels[Kinds];
    SlotLevels(shownSlot, levels);
    std::vector<CellRect> cells;
    int32_t w = 0, h = 0;
    CellRects(cells, w, h);
    // The vector is a member and still holds the pieces of the previous draw, so it is emptied
    // before the walk fills it.
    connectorPieces.clear();
    upgrade_connector::WalkGrid(*def, levels, cells, w, h,
                                static_cast<int32_t>(GetSpriteUnitScale()), connectorPieces);
    PaintConnectorPieces(connectorPieces);
}

// Fills one rectangle per cell in code order, so an index into the result is a cell code. Without
// cells the result is empty and the size 0.
void InventoryMenu::CellRects(std::vector<CellRect>& cells, int32_t& w, int32_t& h) const {
    // Every cell is alike: its size is that of its frame record.
    const GuiPage* last = upgradeCells.empty() ? nullptr : upgradeCells.back();
    const GuiElement* size = last ? last->GetElement(SizeRecord) : nullptr;
    w = size ? static_cast<int32_t>(size->GetContentWidth()) : 0;
    h = size ? static_cast<int32_t>(size->GetHeight()) : 0;
    cells.clear();
    for (const GuiPage* cell : upgradeCells)
        cells.push_back(
            {static_cast<int32_t>(cell->GetX()), static_cast<int32_t>(cell->GetY()), w, h});
}

void InventoryMenu::PaintConnectorPieces(const std::vector<ConnectorPiece>& pieces) const {
    SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* sprite = bank ? bank->GetSprite(ConnectorSpriteEntry) : nullptr;
    if (!sprite) return;
    // Scaled pieces go through the float painter and the others through the integer one. The order
    // of the vector is the paint order, so later pieces lie on top.
    for (const ConnectorPiece& piece : pieces) {
        if (piece.scaled)
            sprite->PaintFrameF(piece.frame, static_cast<float>(piece.x),
                                static_cast<float>(piece.y), 0);
        else
            sprite->PaintFrame(piece.frame, piece.x, piece.y, 0);
    }
}
