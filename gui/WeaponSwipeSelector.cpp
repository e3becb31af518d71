/*
 * Follows one touch on the weapon box and turns its release into a weapon change or a reload,
 * asked of WeaponChoice. Update eases the strip offset towards the finger's travel, and Draw
 * places the shown icon and its neighbours by that offset. The followed touch is a pointer into
 * TouchManager's slots, so it is dropped when the manager instance changes. Both steps tolerate a
 * missing WeaponChoice, layout or touch manager.
 */
#include "gui/WeaponSwipeSelector.h"

#include "engine/core/TextTable.h"
#include "gui/Font.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/SpriteClip.h"
#include "gui/TextRenderer.h"
#include "gui/WeaponChoice.h"

#include <cmath>
#include <string>

namespace {

constexpr float HalfUnit = 0.5f;
constexpr float ThresholdShare = 0.25f;
// Weapons of these types show no rounds.
constexpr int32_t RoundlessTypes[] = {0, 5, 9};
constexpr int32_t AmmoAnchor = TextAnchor::HCenter | TextAnchor::Bottom;
constexpr int32_t ClaimedMask = TouchManager::Down;

bool Roundless(int32_t type) {
    for (int32_t t : RoundlessTypes)
        if (t == type) return true;
    return false;
}

// Falls back to plain digits when there is no table or it returns null.
std::string LocalNumber(int32_t value) {
    const TextTable* table = TextTable::GetInstance();
    const char* text = table ? table->FormatNumberLocal(float(value), false) : nullptr;
    return text ? std::string(text) : std::to_string(value);
}

} // namespace

// Clearing measured makes the next Update read the box width again, as the new layout may differ.
void WeaponSwipeSelector::Init(WeaponChoice* choice, GuiLevel* hudLayout) {
    weapons = choice;
    ownLayout = hudLayout;
    touch = nullptr;
    targetOffset = offset = 0;
    measured = false;
}

GuiLevel* WeaponSwipeSelector::Layout() const {
    if (ownLayout) return ownLayout;
    const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(0) : nullptr;
}

// Tried on each Update until a layout holds the box record, then kept. A width word of 120 gives a
// strip of 60 and a threshold of 15.
void WeaponSwipeSelector::MeasureStrip(const GuiLevel& layout) {
    if (measured || layout.GetRecordCount() <= BoxRecord) return;
    const int16_t width = layout.GetWord(BoxRecord, BoxWidthWord);
    swipeThreshold = int32_t(float(width) * HalfUnit * ThresholdShare);
    stripWidth = int32_t(float(width) * HalfUnit);
    measured = true;
}

// Callers must have checked weapons. The null test keeps an empty slot from matching a missing
// default weapon.
bool WeaponSwipeSelector::IsDefault(int32_t slot) const {
    const WeaponDef* definition = weapons->GetDefinition(slot);
    return definition && definition == weapons->GetDefaultWeapon();
}

int32_t WeaponSwipeSelector::HeldSlot() const {
    const WeaponDef* current = weapons->GetCurrentDefinition();
    for (int32_t i = 0; current && i < weapons->GetSlotCount(); ++i)
        if (weapons->GetDefinition(i) == current) return i;
    return 0;
}

// A pending switch wins over the held slot, so the box shows the target before the current
// definition changes.
int32_t WeaponSwipeSelector::CurrentIndex() const {
    if (!weapons) return NoSlot;
    const int32_t pending = weapons->GetPendingSlot();
    return pending >= 0 ? pending : HeldSlot();
}

int32_t WeaponSwipeSelector::NextWeapon(int32_t i, int32_t d) const {
    const int32_t n = weapons ? weapons->GetSlotCount() : 0;
    if (n <= 0) return i;
    if (IsDefault(i) && weapons->GetReturnSlot() >= 0) i = weapons->GetReturnSlot();
    if (i < 0 || i >= n) return i;
    for (int32_t r = i;;) {
        // The second modulo keeps the index positive: with 4 slots, -1 from slot 0 gives 3. The
        // walk comes back to i at the latest, which ends the loop.
        r = ((r + d) % n + n) % n;
        if (r == i) return r;
        if (weapons->IsOwned(r) && weapons->GetDefinition(r) && !IsDefault(r)) return r;
    }
}

// Steps from the held slot, not the pending one. From the default weapon it steps from the return
// slot: with 2 to return to and 3 usable, +1 asks for 3.
void WeaponSwipeSelector::CycleWeapon(int32_t d) {
    if (!weapons || weapons->GetSlotCount() <= 0) return;
    int32_t c = HeldSlot();
    const WeaponDef* current = weapons->GetCurrentDefinition();
    if (current && current == weapons->GetDefaultWeapon() && weapons->GetReturnSlot() >= 0)
        c = weapons->GetReturnSlot();
    const int32_t r = NextWeapon(c, d);
    if (r != c) weapons->RequestSwitch(r);
}

void WeaponSwipeSelector::Update() {
    if (const GuiLevel* layout = Layout()) MeasureStrip(*layout);
    // Covers a quarter of the remaining way using the target of the previous update, so the strip
    // trails the finger: towards 40 it goes 10, then 17.5.
    offset += (targetOffset - offset) * Easing;
    if (!weapons || weapons->GetSlotCount() <= 0) {
        touch = nullptr;
        targetOffset = 0;
        return;
    }
    TouchManager* touches = TouchManager::GetInstance();
    if (touches != touchOwner) touch = nullptr;
    if (touch) {
        const float dx = touch->curX - touch->downX;
        targetOffset = dx;
        if (touch->state == TouchManager::Cancel || touch->state == TouchManager::Free) {
            // A cancelled touch ends the swipe without a switch or a reload.
            touch = nullptr;
            targetOffset = 0;
        } else if (touch->state == TouchManager::Up) {
            weapons->PlayReleaseSound();
            // Only sideways travel counts, and a distance equal to the threshold is still a tap.
            if (dx > float(swipeThreshold)) {
                CycleWeapon(+1);
                // The shown slot changes, so the offset shifts by one strip to keep the picture
                // still. With a strip of 60 and offset 35, the incoming icon was at -25 and stays
                // there as the current one, then eases to 0.
                offset -= float(stripWidth);
            } else if (dx < -float(swipeThreshold)) {
                CycleWeapon(-1);
                offset += float(stripWidth);
            } else {
                weapons->ReloadOrOutOfAmmo();
            }
            touch = nullptr;
        }
        return;
    }
    targetOffset = 0;
    touch = touches ? touches->FindClaimedTouch(SwipeKey, ClaimedMask, 0) : nullptr;
    touchOwner = touches;
    const int32_t pending = weapons->GetPendingSlot();
    // Finishing the pending switch first lets the new swipe step from the weapon the box already
    // shows.
    if (touch && pending >= 0) weapons->SelectNow(pending);
}

void WeaponSwipeSelector::DrawIcon(GuiLevel& layout, int32_t slot, float x) {
    if (!weapons->GetDefinition(slot)) return;
    // The strip's icons share one layout record, so the frame must be written right before each
    // draw.
    layout.SetWord(IconRecord, GuiLevel::FrameWord, int16_t(weapons->GetIconFrame(slot)));
    layout.DrawRecord(IconRecord, float(int32_t(x)), 0);
}

void WeaponSwipeSelector::Draw() {
    GuiLevel* layout = Layout();
    if (!weapons || !layout || weapons->GetSlotCount() <= 0) return;
    if (layout->GetRecordCount() <= BoxRecord) return;
    int32_t i = CurrentIndex();
    // With the default weapon held, the box shows the weapon to return to; without one, nothing is
    // drawn.
    if (IsDefault(i)) i = weapons->GetReturnSlot();
    if (i < 0 || !weapons->GetDefinition(i)) return;

    const auto word = [layout](int32_t w) {
        return int32_t(float(layout->GetWord(BoxRecord, w)) * HalfUnit);
    };
    const int32_t x = word(BoxXWord), y = word(BoxYWord);
    const int32_t w = word(BoxWidthWord), h = word(BoxHeightWord);
    SetClipRectXYWH(x, y, w, h);
    if (std::fabs(offset) > RestOffset) {
        // The next weapon waits on the left because a swipe to the right pulls it in.
        DrawIcon(*layout, NextWeapon(i, +1), offset - float(w));
        DrawIcon(*layout, NextWeapon(i, -1), offset + float(w));
    }
    // A step of 0 returns i itself.
    DrawIcon(*layout, NextWeapon(i, 0), offset);
    // Lifted before the rounds are drawn, so their text is not cut at the box edge.
    ClearClipRect();
    DrawAmmo(i, x, y, w, h);
}

void WeaponSwipeSelector::DrawAmmo(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (Roundless(weapons->GetWeaponType(slot))) return;
    TextRenderer* texts = TextRenderer::GetInstance();
    Font* font = texts ? texts->GetFont(AmmoFont) : nullptr;
    if (!font) return;
    const int32_t reserve = weapons->GetReserveRounds(slot);
    const int32_t clip = weapons->GetClipRounds(slot);
    const std::string text = LocalNumber(clip) + "/" + LocalNumber(reserve);
    // Low means that everything left fits in one upgraded clip: 10 loaded and 20 in reserve are
    // low for a size of 30.
    const bool low = reserve + clip <= weapons->GetUpgradedClipSize(slot);
    font->SaveColor();
    const int32_t saved = font->GetSavedColor();
    font->SetColor(low ? LowAmmoColour : AmmoColour);
    // Centred at three quarters of the box width, with its bottom on the box's lower edge.
    texts->DrawString(text.c_str(), x + (3 * w) / 4, y + h, AmmoAnchor, AmmoFont, 0, 0, 1);
    font->SetColor(saved);
}
