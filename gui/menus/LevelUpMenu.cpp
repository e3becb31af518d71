/*
 * Runs the level-up screen: two text boxes slide in, the newly unlocked items appear one by one,
 * and backdrop, decorations and title fade in alongside. Prepare resets the state and builds a
 * cell per unlocked item, so it has to run before the first Update. Update then drives Animate
 * until the parts are complete and handles closing, sharing and clicks on items. The vectors
 * unlocked, cells, icons and flashes run in parallel, one entry per item, and Draw reads flashes
 * to paint the white flash over a cell.
 */
#include "gui/menus/LevelUpMenu.h"

#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GlesSprite.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ResultScreenParts.h"
#include "gui/menus/ResultScreenServices.h"
#include "gui/menus/ShareSettings.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <cmath>

using namespace ResultScreenParts;

namespace {

// Fade rates per millisecond: backdrop, the three decorations, title, level number.
constexpr std::array<float, LevelUpMenu::FadeCount> FadeRates{1 / 1500.0f, 1 / 500.0f, 1 / 800.0f,
                                                              1 / 500.0f,  1 / 500.0f, 1 / 500.0f};
// Runs parallel to FadeRates: entry k fades at rate k, and the order is also the order in which
// the fades start.
constexpr std::array<int32_t, LevelUpMenu::FadeCount> FadedElements{1, 2, 3, 4, 18, 19};
// A later fade starts once the one before it is this far.
constexpr float FadeChain = 0.3f;
// The timer takes 700 ms to fill and the slide begins at 0.7 of it, so the boxes wait 490 ms off
// their places.
constexpr float SlideMs = 700, SlideStart = 0.7f, SlideFactor = 0.7f, SlideSettled = 1.5f;
// The angle is three full turns for a progress of 1, but the spin stops at Landed, half way: 450
// ms and one and a half turns.
constexpr float SpinMs = 900, FlashMs = 100, SpinAngle = 18.849556f, Landed = 0.5f;
constexpr float Complete = 0.00005f;
constexpr float ShakeRange = 5;
// Elements of the page and of an item cell.
constexpr int32_t Title = 18, LevelNumber = 19, HealthContainer = 21, HeaderContainer = 23,
                  RewardList = 25, CompleteMark = 26;
constexpr std::array<int32_t, 3> EmptiedPanels{20, 22, 24};
constexpr int32_t CellFrame = 0, CellButton = 2, CellGlow = 3, CellIcon = 4, CellName = 7;
constexpr int32_t LevelNumberFrame = 9, LevelNumberFrameLanguage1 = 58;
constexpr int32_t TitleRectEntry = 16;
constexpr float DecorationTilt = 0.31415927f;
// The share texts of a level: two post texts, the e-mail's subject and body, the SMS.
constexpr int32_t PostText = 10458, EmailText = 11482, SmsText = 12397;

int32_t LanguageIndex() {
    const TextTable* texts = TextTable::GetInstance();
    return texts ? texts->GetLanguage() : 0;
}

// The progress values are sums of float steps, so they are compared with 1 within a small
// tolerance.
bool IsOne(float value) {
    return std::fabs(value - 1) <= Complete;
}

GuiSprite* CellSprite(const GuiPage* cell, int32_t n) {
    return cell ? dynamic_cast<GuiSprite*>(cell->GetElement(n)) : nullptr;
}

void ShowCell(const GuiPage* cell, int32_t n, bool on) {
    if (GuiElement* element = cell ? cell->GetElement(n) : nullptr) element->SetVisible(on);
}

void CloseAll() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->RequestCloseAll();
}

} // namespace

// Puts the screen back to its starting state for the player's present level. What an earlier
// showing added is removed first, since the text boxes and cells are created anew below.
void LevelUpMenu::Prepare() {
    ++prepared;
    ResultScreenServices& game = ResultScreenServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    finished = false;
    if (menus) menus->DoCloseAll();
    GuiPage* page = GetPage();
    if (page)
        for (int32_t n : EmptiedPanels) page->ClearScrollPanel(n);
    GuiList* list = dynamic_cast<GuiList*>(GetElement(RewardList));
    if (list) {
        list->ClearRuntimeChildren();
        list->clip = true;
    }
    // These are pointers to pages of the list that was just emptied, so none may be kept.
    cells.clear();
    const int32_t level = game.GetPlayerLevel();
    const int32_t language = LanguageIndex();
    GuiSprite* title = SpriteOf(*this, Title);
    GuiSprite* number = SpriteOf(*this, LevelNumber);
    if (title) title->ShowFrameSized(language);
    // Language 1 has its own run of number frames: level 12 is frame 21 in general and frame 70
    // there.
    if (number)
        number->ShowFrameSized(level +
                               (language == 1 ? LevelNumberFrameLanguage1 : LevelNumberFrame));
    SpriteBank* bank = SpriteBank::GetInstance();
    const GlesSprite* rects = bank ? bank->GetSprite(TitleRectEntry) : nullptr;
    // The number's place comes from a rectangle stored with the title frame of this language;
    // without one the number stays where it is.
    if (title && number && rects && rects->GetFrameRectCount(language) > 0) {
        int32_t x = 0, y = 0, w = 0, h = 0;
        rects->GetFrameRectEx(language, 0, &x, &y, &w, &h);
        // The offset is halved to get from sprite units to element units; Draw doubles positions
        // for the opposite way.
        number->SetLocalPosition(title->GetX() + float(x) / 2, title->GetY() + float(y) / 2);
    }

    maxHealthLine = FormatInt(MaxHealthText, static_cast<int32_t>(game.GetPlayerMaxHealth()));
    healthBox = page ? page->AddTextBox(HealthContainer, maxHealthLine.c_str(), 1, 1, 1, 12, true,
                                        0, false, false, true)
                     : nullptr;
    unlocked.clear();
    icons.clear();
    flashes.clear();
    if (const Inventory* inventory = Inventory::GetInstance())
        for (const Inventory::Entry& entry : inventory->GetEntries())
            if (entry.item && entry.item->level == level) {
                unlocked.push_back(entry.item);
                MenuServices::Get().SendTrackingEvent(UnlockTracking, entry.item->trackingId,
                                                      level + TrackedLevelBase);
            }
    headerBox = nullptr;
    // Without unlocked items there is no header and there are no cells; headerBox stays null and
    // Slide treats it as in place.
    if (!unlocked.empty() && page) {
        header = Text(HeaderText);
        headerBox = page->AddTextBox(HeaderContainer, header.c_str(), 0, 1, 1, 12, true, 9, false,
                                     false, false);
        BuildCells();
    }

    fades.fill(0);
    slideTimer = 0;
    const float width = float(ViewportWidth());
    // The health box comes in from the left and the header from the right. Without items the
    // health box comes from the right alone, one screen width away.
    slides = unlocked.empty() ? std::array<float, 2>{width, 0}
                              : std::array<float, 2>{-2 * width, 3 * width};
    FitToScreen(SpriteOf(*this, FadedElements[0]));
    SetLook(SpriteOf(*this, 2), 1.5f, -2.4783676f);
    SetLook(SpriteOf(*this, 3), 1.8f, 0);
    SetLook(SpriteOf(*this, 4), 1.6f, -1.2566371f);
    // The fades were just set to 0, so the faded sprites start out invisible.
    for (int32_t k = 0; k < FadeCount; ++k)
        if (GuiSprite* sprite = SpriteOf(*this, FadedElements[k])) sprite->alpha = fades[k];
    PlaceBoxes();
    // The list is visible just for this update and then hidden until RevealItems shows it, after
    // the boxes have settled.
    if (list) {
        list->Reset();
        list->ResetScroll();
        list->SetVisible(true);
        list->Update(0, 0, 0);
        list->SetVisible(false);
    }
    shakeX = shakeY = 0;
    for (int32_t n : {13, 15}) SetLook(SpriteOf(*this, n), 1, DecorationTilt);
    for (int32_t n : {14, 16}) SetLook(SpriteOf(*this, n), 1, -DecorationTilt);
    // A step of no time applies the starting look without moving anything: the slide timer stays
    // at 0, so the items are not revealed yet.
    Animate(0);
}

// Creates the cells in the order of unlocked. Name and icon start hidden; RevealItems shows them
// when the cell's turn comes.
void LevelUpMenu::BuildCells() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    GuiList* list = dynamic_cast<GuiList*>(GetElement(RewardList));
    for (size_t i = 0; i < unlocked.size(); ++i) {
        std::unique_ptr<GuiPage> cell = menus && list ? menus->CreatePage(CellLevelIndex) : nullptr;
        // Keeps the page reachable after its ownership has gone to the list.
        GuiPage* shown = cell.get();
        if (cell) {
            // The button carries the item's index, which ItemOf checks when it is clicked.
            if (GuiElement* button = cell->GetElement(CellButton))
                button->value = static_cast<int32_t>(i);
            list->AddItem(cell.release());
            if (auto* name = dynamic_cast<GuiTextBox*>(shown->GetElement(CellName))) {
                name->SetText(Text(unlocked[i]->texts[ItemDef::NameText]));
                name->SetVisible(false);
            }
            if (const GuiElement* frame = shown->GetElement(CellFrame)) {
                // The cells share one layout, so a single size is kept for all of them.
                cellWidth = frame->GetContentWidth();
                cellHeight = frame->GetHeight();
            }
            if (GuiSprite* glow = CellSprite(shown, CellGlow))
                glow->FitToSize(cellWidth, cellHeight);
            if (GuiSprite* icon = CellSprite(shown, CellIcon)) {
                icon->ShowFrameSized(unlocked[i]->icon);
                icon->SetVisible(false);
            }
        }
        // An entry is added even when no page could be made. The null keeps the indices equal to
        // those of unlocked, and the methods that use cells allow for it.
        cells.push_back(shown);
        icons.push_back(0);
        flashes.push_back(0);
    }
}

// The boxes get whole numbers while the slides stay floats, so the rounding does not build up from
// step to step.
void LevelUpMenu::PlaceBoxes() {
    if (healthBox)
        healthBox->textOffsetX = static_cast<int32_t>(slides[0]), healthBox->textOffsetY = 0;
    if (headerBox)
        headerBox->textOffsetX = static_cast<int32_t>(slides[1]), headerBox->textOffsetY = 0;
}

bool LevelUpMenu::Slide(float dtMs) {
    slideTimer = std::min(1.0f, slideTimer + dtMs / SlideMs);
    if (slideTimer < SlideStart) return false;
    // Each call past the waiting time leaves 0.7 of the distance. A header that starts 3000 away
    // is within the settled distance of 1.5 after 22 calls.
    for (float& slide : slides) slide *= SlideFactor;
    PlaceBoxes();
    const auto inPlace = [](const GuiTextBox* box, float slide) {
        // A box that was not created counts as in place; otherwise a level without items could not
        // finish.
        return !box || std::fabs(slide) <= SlideSettled;
    };
    return inPlace(healthBox, slides[0]) && inPlace(headerBox, slides[1]);
}

// Reveals the cells as a chain and returns true once the last flash is over. With no items it
// returns true at once.
bool LevelUpMenu::RevealItems(float dtMs) {
    if (GuiElement* list = GetElement(RewardList))
        if (!list->IsVisible()) list->SetVisible(true);
    bool previousLanded = true, allComplete = true;
    for (size_t i = 0; i < unlocked.size(); ++i) {
        GuiPage* cell = cells[i];
        ShowCell(cell, CellGlow, previousLanded);
        ShowCell(cell, CellIcon, previousLanded);
        // Cells after one that has not landed stay hidden and gain no progress. A cell lets the
        // next one start at half of its progress, so neighbours overlap.
        if (!previousLanded) {
            allComplete = false;
            continue;
        }
        const float p = icons[i] = std::min(1.0f, icons[i] + dtMs / SpinMs);
        GuiSprite* glow = CellSprite(cell, CellGlow);
        GuiSprite* icon = CellSprite(cell, CellIcon);
        const bool landed = p >= Landed;
        for (GuiSprite* sprite : {glow, icon}) {
            if (!sprite) continue;
            // Rotation and size jump to their final values on landing, while the alpha keeps
            // rising until the progress is 1.
            sprite->rotation[2] = landed ? 0 : p * SpinAngle;
            sprite->alpha = p;
        }
        if (glow) {
            glow->FitToSize(p * cellWidth, p * cellHeight);
            if (landed) glow->scaleX = glow->scaleY = 1;
        }
        if (icon) icon->scaleX = icon->scaleY = landed ? 1 : p;
        if (!landed) previousLanded = false;
        if (IsOne(p)) {
            GuiElement* name = cell ? cell->GetElement(CellName) : nullptr;
            // The hidden name marks the first step at full progress, so the sound and the shake
            // come once per cell.
            if (name && !name->IsVisible()) {
                PlaySound(BonusSound);
                name->SetVisible(true);
                shakeX = RandomFloat(-ShakeRange, ShakeRange);
                shakeY = RandomFloat(-ShakeRange, ShakeRange);
            }
            // The flash starts in the same step that completes the progress and lasts 100 ms.
            flashes[i] = std::min(1.0f, flashes[i] + dtMs / FlashMs);
        }
        if (!IsOne(flashes[i])) allComplete = false;
    }
    return allComplete;
}

// Moves the fades on and returns true when they have all arrived at 1.
bool LevelUpMenu::AdvanceFades(float dtMs) {
    for (int32_t k = 0; k < FadeCount; ++k) {
        // The backdrop reaches 0.3 after 450 ms, and the first decoration starts then. The check
        // uses values already raised in this call, so one long step can start several fades.
        if (k > 0 && fades[k - 1] < FadeChain) break;
        fades[k] = std::min(1.0f, fades[k] + dtMs * FadeRates[k]);
        if (GuiSprite* sprite = SpriteOf(*this, FadedElements[k])) sprite->alpha = fades[k];
    }
    return std::all_of(fades.begin(), fades.end(), IsOne);
}

// The items wait for the slide, because RevealItems is not called before it has settled. The fades
// run from the start and depend on neither.
void LevelUpMenu::Animate(int32_t dtMs) {
    const float dt = float(dtMs);
    const bool settled = Slide(dt);
    const bool revealed = settled && RevealItems(dt);
    const bool faded = AdvanceFades(dt);
    if (settled && revealed && faded) {
        Show(*this, CompleteMark, true);
        // Stays set until the next Prepare; Update stops calling Animate from here on and Draw
        // paints no more flashes.
        finished = true;
    }
}

// Finds the item whose cell holds the clicked button. The index stored in the button has to match
// as well; other elements give null.
const ItemDef* LevelUpMenu::ItemOf(const GuiElement* clicked) const {
    if (!clicked) return nullptr;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] && cells[i]->GetElement(CellButton) == clicked &&
            clicked->value == static_cast<int32_t>(i))
            return unlocked[i];
    return nullptr;
}

int32_t LevelUpMenu::Update(int32_t dtMs) {
    MenuServices& menuGame = MenuServices::Get();
    ResultScreenServices& game = ResultScreenServices::Get();
    menuGame.ShowAdBanner();
    Menu::Update(dtMs);
    // The shake dies away by halves, from 4 to 2 to 1, and a cell completing in Animate below sets
    // a fresh one.
    shakeX /= 2;
    shakeY /= 2;
    if (!finished) Animate(dtMs);
    bool closing = false;
    if (menuGame.TakeBackRequest()) {
        PlaySound(CloseSound);
        CloseAll();
        closing = true;
    }
    const int32_t level = game.GetPlayerLevel();
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        GuiElement* clicked = GetEvent(i);
        if (const ItemDef* item = ItemOf(clicked)) {
            // The menus are closed before the shop is opened; in the other order the closing would
            // come after the shop call.
            CloseAll();
            if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->DoCloseAll();
            game.OpenShopAtItem(item);
            closing = true;
            // Goes on with the later clicks, unlike the close and share branches, which end the
            // loop.
            continue;
        }
        const int32_t textId = TextIdOf(clicked);
        if (std::find(CloseTexts.begin(), CloseTexts.end(), textId) != CloseTexts.end()) {
            PlaySound(CloseSound);
            CloseAll();
            closing = true;
            break;
        }
        if (textId == ShareText) {
            CloseAll();
            Share(level);
            closing = true;
            break;
        }
    }
    // The stack reads Finished as a settled transition: the screen never holds one up.
    AchievementManager* achievements = AchievementManager::GetInstance();
    // Comes after the loop, so the level is reported once per step however many clicks asked for
    // closing.
    if (closing && achievements) achievements->OnLevelUp(level);
    return Finished;
}

void LevelUpMenu::Share(int32_t level) {
    Popup* popup = Popup::GetInstance();
    if (!popup) return;
    // Posts and e-mail have two texts per level and the SMS has one. Level 12 uses texts 10482 and
    // 10483, then 11506 and 11507, and 12409 for the SMS.
    popup->ShowShare(std::string(), Text(PostText + 2 * level), Text(PostText + 1 + 2 * level),
                     Text(EmailText + 2 * level), Text(EmailText + 1 + 2 * level),
                     Text(SmsText + level), GetShareSettings().LevelUpPicture(level), ShareContext);
}

void LevelUpMenu::Draw(int32_t x, int32_t y) {
    // The dimming follows the backdrop's fade and is drawn first, so it lies under the menu and is
    // not moved by the shake.
    DimScreen(fades[0]);
    Menu::Draw(static_cast<int32_t>(float(x) + shakeX), static_cast<int32_t>(float(y) + shakeY));
    Renderer* renderer = GetSpriteRenderer();
    if (finished || !renderer) return;
    for (size_t i = 0; i < cells.size(); ++i) {
        const GuiSprite* glow = CellSprite(cells[i], CellGlow);
        // Paints strictly between the ends: at 0 the flash has not begun and at 1 it is over.
        if (!glow || !glow->IsVisible() || flashes[i] <= 0 || flashes[i] >= 1) continue;
        const float w = glow->GetContentWidth(), h = glow->GetHeight();
        // The drawn position is the glow's centre in element units. At 100 with a width of 60 the
        // rectangle runs from 170 to 230.
        const int32_t left = static_cast<int32_t>(glow->GetDrawnX() * 2 - w / 2);
        const int32_t top = static_cast<int32_t>(glow->GetDrawnY() * 2 - h / 2);
        // The white fades out as the flash proceeds: a progress of 0.25 gives 191 of 255.
        const uint32_t alpha =
            static_cast<uint32_t>(static_cast<int32_t>((1 - flashes[i]) * 255)) & 0xFF;
        renderer->FillRect(Rect{left, top, left + int32_t(w), top + int32_t(h)},
                           alpha << 24 | 0xFFFFFF);
    }
}
