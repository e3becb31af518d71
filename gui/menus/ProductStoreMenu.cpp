/*
 * Shows the purchasable products as one list page per kind with a tab for each, plus a featured
 * pack or random product. BuildProductList walks the product table and fills the page; the buy
 * buttons carry their table row, which Update hands to Buy. Update also keeps the tabs and the
 * list's page in step through currentKind and pendingKind. Opening the free-cash offers rebuilds
 * the page and pauses the sound, which RestoreSound brings back when the menu closes.
 */
#include "gui/menus/ProductStoreMenu.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "gui/menus/MenuServices.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"
#include "store/IAPCatalogue.h"
#include "store/InAppPurchaseMgr.h"

#include <algorithm>
#include <memory>

namespace {

// How one product kind looks. The title and frame numbers are bases to which a product's position
// within its kind is added: the third coin product, position 2, has title 2102 and frame 234. The
// count must equal the number of rows of that kind in the product table, because BuildProductList
// completes a page when its counter reaches it.
struct KindLook {
    int32_t tabContainer;
    int32_t tabIcon;
    int32_t firstTitle;
    int32_t firstFrame;
    int32_t featuredMessage;
    int32_t productCount;
};

// Kinds 0 cash, 1 coins, 2 maximum health, 3 experience.
constexpr std::array<KindLook, ProductStoreMenu::KindCount> Kinds = {{
    {24, 160, 2106, 238, 376, 6},
    {26, 161, 2100, 232, 382, 6},
    {28, 159, 2117, 244, 353, 5},
    {30, 158, 2112, 249, 374, 5},
}};
constexpr std::array<int32_t, 6> EmptiedPanels = {21, 9, 7, 17, 21, 19};
// The cards are the first products of the table; random featured products are drawn among them.
constexpr int32_t CardProducts = 22;
constexpr int32_t BuyFace = 1306;
constexpr int32_t BuyPressedFace = 1333;
constexpr int32_t FreeCashFace = 162;
constexpr int32_t FreeCashPressedFace = 171;
constexpr int32_t TextFace = 12;
constexpr int32_t MessageAnchor = 1;
constexpr int32_t MessageFont = 2;
constexpr int32_t NarrowViewport = 480;
constexpr int32_t NarrowShift = 40;
constexpr const char* CloseSound = "sfx_ui_close";
constexpr const char* AmbienceGroup = "m_ambiance";
constexpr const char* AmbientSoundGroup = "sfx_amb";
constexpr const char* MapMusic = "m_map";
// The item's description among its text keys, after the name.
constexpr int32_t ItemDescriptionText = ItemDef::NameText + 1;

// Guards the lookups in Kinds: a kind outside this range, such as a pack, has no entry there.
bool IsCardKind(int32_t kind) {
    return kind >= IAPProduct::Cash && kind <= IAPProduct::Experience;
}

// Without a text table the static formatter is used, so an amount is still shown.
std::string AmountText(int32_t amount, bool grouped) {
    const TextTable* texts = TextTable::GetInstance();
    const float value = static_cast<float>(amount);
    return texts ? texts->FormatNumberLocal(value, grouped)
                 : TextTable::FormatNumber(value, 0, "_", grouped);
}

// Empty when there is no catalogue; the buy button is then built without a price.
std::string PriceText(int32_t row) {
    const IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
    if (!catalogue) return {};
    const IAPCatalogueEntry& entry = catalogue->GetEntry(row);
    return IAPCatalogue::FormatPrice(entry.price, entry.priceFormat);
}

} // namespace

// Keeps the first LabelLimit characters and cuts at the first byte of the next one, so a
// multi-byte character is never split. The bytes C3 A9 count as one character, since A9 is a
// continuation byte.
std::string ProductStoreMenu::CutLabel(const std::string& text) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == LabelLimit) return text.substr(0, i);
    }
    return text;
}

void ProductStoreMenu::CreatePage() {
    Menu::CreatePage();
    GuiPage* page = GetPage();
    for (int32_t kind = 0; kind < KindCount; ++kind) {
        tabs[kind] = page ? page->AddButton(Kinds[kind].tabContainer, -1, -1, Kinds[kind].tabIcon,
                                            0, 1, TabText, TabFace, TabPressedFace, kind, false)
                          : nullptr;
    }
    currentKind = NoKind;
    soundPaused = false;
}

// Null for a kind out of range and when the menu was created without a page, so callers must test
// the result.
GuiButton* ProductStoreMenu::GetTab(int32_t kind) const {
    return kind >= 0 && kind < KindCount ? tabs[kind] : nullptr;
}

GuiList* ProductStoreMenu::GetList() const {
    GuiElement* element = GetElement(ProductList);
    // The type is tested before the cast, so an element of another type counts as no list.
    return element && element->GetType() == GuiElement::ListType ? static_cast<GuiList*>(element)
                                                                 : nullptr;
}

// Tells whether the store was opened above another menu, which decides which of the two leave
// buttons is visible. With a single menu on the stack the top index is 0 and the answer is false.
bool ProductStoreMenu::IsMenuUnderTop() {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus) return false;
    const int32_t top = menus->GetTopIndex();
    return top > 0 && top - 1 < menus->GetStackSize() && menus->GetStackMenu(top - 1);
}

void ProductStoreMenu::AddEmptyCell(GuiList& list) const {
    list.AddItem(new GuiPage());
}

// The row finds the product's data and becomes the buy button's value; the position within the
// kind picks the title and the icon frame. Without an interface manager or a catalogue no cell is
// added at all.
void ProductStoreMenu::AddCard(GuiList& list, int32_t row, int32_t position) {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    const IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
    if (!menus || !catalogue) return;
    const KindLook& look = Kinds[IAPProducts()[row].kind];
    std::unique_ptr<GuiPage> card = menus->CreatePage(CardLevelIndex);
    const std::string price = CutLabel(PriceText(row));
    card->AddButtonEx(CardBuy, -1, -1, -1, -1, 1, price.c_str(), BuyFace, BuyPressedFace, row,
                      true);
    GuiElement* icon = card->GetElement(CardIcon);
    if (icon && icon->GetType() == GuiElement::SpriteType)
        static_cast<GuiSprite*>(icon)->ShowFrameSized(look.firstFrame + position);
    card->AddTextBox(CardTexts, Text(look.firstTitle + position), 0, 1, 0, TextFace, false, 9,
                     false, false, false);
    const std::string amount = CutLabel(AmountText(IAPProducts()[row].amount, false));
    card->AddTextBoxFront(CardTexts, amount.c_str(), 0, 1, 0, TextFace, true, 7, false, false,
                          false);
    const auto discount = static_cast<int32_t>(catalogue->GetEntry(row).bonusPercent);
    std::string discountText;
    // The badge is hidden both when there is no bonus and when the translated text does not accept
    // the number, so it never stands without its text.
    if (discount > 0 && CheckedFormat(discountText, Text(DiscountText), "d", discount)) {
        discountText = CutLabel(discountText);
        card->AddTextBoxFront(CardDiscount, discountText.c_str(), 0, 1, 1, TextFace, true, 0, false,
                              false, true);
    } else if (GuiElement* badge = card->GetElement(CardDiscountBadge)) {
        badge->SetVisible(false);
    }
    // The card is released to the list, which holds it from here on.
    list.AddItem(card.release());
}

void ProductStoreMenu::AddFeaturedBuyButton(int32_t row) {
    if (GuiPage* page = GetPage()) {
        const std::string price = CutLabel(PriceText(row));
        page->AddButtonEx(FeaturedBuy, -1, -1, -1, 0, 1, price.c_str(), BuyFace, BuyPressedFace,
                          row, true);
    }
    // Recorded even when there is no page to carry the button.
    featured = row;
}

// Puts the kind's pack in the featured area. All checks come before the first text is added, so a
// false result leaves the page untouched and BuildProductList can try the next pack row.
bool ProductStoreMenu::ShowPack(int32_t row) {
    const IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
    const int32_t kind = IAPProducts()[row].kind;
    if (!catalogue || IAPProducts()[row].amount <= 0 || !catalogue->IsPackAvailable(kind))
        return false;
    const ItemDef* pack = catalogue->FindPackItem(kind);
    GuiPage* page = GetPage();
    if (!pack || !page) return false;
    page->AddTextBoxFront(FeaturedMessage, Text(pack->texts[ItemDescriptionText]), 0, 1, 1,
                          TextFace, false, 7, false, false, false);
    page->AddTextBoxFront(FeaturedTitle, Text(pack->texts[ItemDef::NameText]), 2, 1, 1, TextFace,
                          false, 5, true, false, true);
    AddFeaturedBuyButton(row);
    return true;
}

void ProductStoreMenu::ShowRandomProduct(const std::array<int32_t, 28>& positions) {
    GuiPage* page = GetPage();
    if (!page) return;
    // A row without an amount or of another kind uses up a draw. If every draw fails, the featured
    // area stays empty and featured keeps the -1 set by BuildProductList.
    for (int32_t draw = 0; draw < FeaturedDraws; ++draw) {
        const int32_t row = RandomInt(0, CardProducts);
        const IAPProduct& product = IAPProducts()[row];
        if (product.amount <= 0 || !IsCardKind(product.kind)) continue;
        const KindLook& look = Kinds[product.kind];
        page->AddTextBox(FeaturedTitle, Text(look.firstTitle + positions[row]), 2, 1, 1, TextFace,
                         false, 5, false, false, true);
        std::string message;
        // If the message text does not accept the amount, the title and the buy button are still
        // added.
        if (CheckedFormat(message, Text(look.featuredMessage), "s",
                          AmountText(product.amount, true).c_str()))
            page->AddTextBoxFront(FeaturedMessage, message.c_str(), 0, 1, 1, TextFace, true, 7,
                                  false, false, true);
        AddFeaturedBuyButton(row);
        return;
    }
}

void ProductStoreMenu::BuildProductList() {
    ++buildCount;
    featured = -1;
    // Reset before the panels are emptied and set again only when offers are ready, so Update
    // cannot match an event with a button of an earlier build.
    freeCash = nullptr;
    GuiPage* page = GetPage();
    if (!page) return;
    for (int32_t panel : EmptiedPanels) page->ClearScrollPanel(panel);
    GuiList* list = GetList();
    if (list) list->ClearRuntimeChildren();
    const bool overMenu = IsMenuUnderTop();
    if (GuiElement* leave = GetElement(LeaveButton)) leave->SetVisible(!overMenu);
    if (GuiElement* leave = GetElement(LeaveButtonOverMenu)) leave->SetVisible(overMenu);

    std::array<int32_t, KindCount> counters{};
    std::array<int32_t, IAPProductCount> positions{};
    // Empty cells still due to the current kind. Products without an amount get theirs after the
    // real cards, so the cards close up: with 6 cash products of which 2 have no amount, 4 cards
    // are followed by 2 + CellsPerPage - 6 empty cells, which is CellsPerPage in all. One counter
    // serves all kinds, so the rows of a kind must stand together in the table, and in kind order,
    // because SelectKindPage uses the kind as the page number.
    int32_t owedCells = 0;
    bool packShown = false;
    for (int32_t row = 0; row < IAPProductCount; ++row) {
        const IAPProduct& product = IAPProducts()[row];
        if (IsCardKind(product.kind)) {
            const KindLook& look = Kinds[product.kind];
            // Counts products without an amount too, so hiding one does not shift the titles and
            // icons of those after it.
            const int32_t position = counters[product.kind]++;
            positions[row] = position;
            if (product.amount > 0 && list)
                AddCard(*list, row, position);
            else
                ++owedCells;
            if (counters[product.kind] == look.productCount) {
                // Every kind fills exactly one page.
                owedCells += CellsPerPage - look.productCount;
                for (; owedCells > 0 && list; --owedCells) AddEmptyCell(*list);
                // Without a list the loop above does not run, and the count must not carry over to
                // the next kind.
                owedCells = 0;
            }
        } else if (!packShown && IsPackKind(product.kind)) {
            // The first pack that can be shown wins; later pack rows are then skipped.
            packShown = ShowPack(row);
        }
    }
    if (!packShown) ShowRandomProduct(positions);
    if (MenuServices::Get().IsFreeCashReady())
        freeCash = page->AddButton(FreeCashContainer, -1, -1, -1, 0, 1, FreeCashButtonText,
                                   FreeCashFace, FreeCashPressedFace, 0, false);
}

void ProductStoreMenu::SelectKindPage(int32_t kind) {
    if (kind < 0 || kind >= KindCount) return;
    // Selecting the current kind again is silent, which Update relies on when it restores the page
    // after a rebuild.
    if (kind != currentKind) PlaySound(SelectSound);
    if (GuiList* list = GetList()) list->ShowPage(kind);
    for (int32_t k = 0; k < KindCount; ++k) {
        if (!tabs[k]) continue;
        // The selected tab has the same face pressed and unpressed. FollowList reads this face
        // back to see whether a tab is highlighted.
        if (k == kind)
            tabs[k]->SetFaceBases(TabHighlightFace, TabHighlightFace);
        else
            tabs[k]->SetFaceBases(TabFace, TabPressedFace);
    }
    // Marking the kind as pending as well keeps FollowList from undoing the choice while the list
    // still reports the old page.
    currentKind = pendingKind = kind;
}

void ProductStoreMenu::Buy(int32_t row) const {
    PlaySound(SelectSound);
    // Update sends the value of any button it does not know here, so the row is checked before it
    // reaches the catalogue.
    if (row < 0 || row >= IAPProductCount) return;
    if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance())
        catalogue->BuyProduct(row, PurchaseContext);
}

// With a menu open, a running quest has just its two ambience groups paused, and otherwise the
// menu music is stopped. With no menu open, all sounds and the music are paused. RestoreSound has
// the same branches and must be changed together with this.
void ProductStoreMenu::PauseSound() {
    SoundManager* sounds = SoundManager::GetInstance();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!sounds) return;
    if (menus && menus->IsMenuOpen()) {
        if (MenuServices::Get().IsQuestRunning()) {
            sounds->PauseGroup(AmbienceGroup);
            sounds->PauseGroup(AmbientSoundGroup);
        } else {
            menus->StopMenuMusic();
        }
    } else {
        sounds->PauseSounds(true);
        sounds->PauseMusic();
    }
}

void ProductStoreMenu::RestoreSound() {
    if (!soundPaused) return;
    // Cleared first, so a back request and a close click in the same step restore the sound once.
    soundPaused = false;
    SoundManager* sounds = SoundManager::GetInstance();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!sounds) return;
    if (menus && menus->IsMenuOpen()) {
        if (MenuServices::Get().IsQuestRunning()) {
            sounds->ResumeGroup(AmbienceGroup);
            sounds->ResumeGroup(AmbientSoundGroup);
        } else {
            // PauseSound stopped this music instead of pausing it, so it is started anew.
            menus->SetMenuMusic(sounds->PlayMusic(PooledString(MapMusic), 0));
        }
    } else {
        sounds->ResumeSounds();
        sounds->ResumeMusic();
    }
}

// Keeps the tabs in step with the page the list shows. After a press on tab 2 both kinds are 2;
// while the list still reports page 0 nothing happens, and once it reports 2 the pending kind is
// cleared. If the list then moves to page 3 by itself, currentKind 2 differs from the pending
// NoKind, and tab 3 is selected.
void ProductStoreMenu::FollowList(int32_t shownPage) {
    auto highlighted = [this](int32_t kind) {
        const GuiButton* tab = GetTab(kind);
        return tab && tab->GetCurrentBase() == TabHighlightFace;
    };
    if (currentKind == shownPage) {
        if (pendingKind == shownPage && highlighted(shownPage)) pendingKind = NoKind;
    } else if (currentKind != pendingKind) {
        if (!highlighted(shownPage)) SelectKindPage(shownPage);
        // Must follow SelectKindPage, which sets the pending kind; the list is already on this
        // page, so there is nothing to wait for.
        pendingKind = NoKind;
    }
}

int32_t ProductStoreMenu::Update(int32_t dtMs) {
    MenuServices& services = MenuServices::Get();
    if (services.IsAdBannerShown()) services.HideAdBanner();
    Menu::Update(dtMs);
    const GuiList* list = GetList();
    // Read before the clicks are handled, so in the step of a tab press FollowList still gets the
    // old page; the pending kind covers that.
    const int32_t shownPage = list ? list->GetPage() : NoKind;
    int32_t result = Running;
    if (services.TakeBackRequest()) {
        PlaySound(CloseSound);
        RestoreSound();
        result = Finished;
    }
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        GuiElement* element = GetEvent(i);
        if (!element) continue;
        const int32_t text = TextIdOf(element);
        if (element == freeCash) {
            // The offers may have run out since the button was built; the click is then ignored.
            if (!services.IsFreeCashReady()) continue;
            services.ShowFreeCashOffers();
            BuildProductList();
            // The rebuild emptied the list and made new cards, so the page and tab that were
            // selected are set again.
            SelectKindPage(currentKind);
            soundPaused = true;
            PauseSound();
            break; // the rebuild removed the step's other elements
        }
        if (text == FreeCashText) {
            PlaySound(SelectSound);
            services.ShowFreeCashOffers();
        } else if (text == TabText && element->value == CloseValue) {
            // The close button shares its text id with the tabs and is told apart by its value, so
            // this test has to come before the tab branch.
            PlaySound(CloseSound);
            RestoreSound();
            result = Finished;
        } else if (text == TabText) {
            // A tab's value is its kind; no tab buys.
            if (element->value >= 0 && element->value < KindCount && element->value != currentKind)
                SelectKindPage(element->value);
        } else {
            // Whatever is left counts as a buy button, whose value is the product's row.
            Buy(element->value);
        }
    }
    if (shownPage >= 0) FollowList(shownPage);
    services.HandleHudTouches();
    return result;
}

// Draws from back to front: the scene, the dimming over it, the HUD, the menu, and last a message
// while there is nothing to sell.
void ProductStoreMenu::Draw(int32_t x, int32_t y) {
    MenuServices& services = MenuServices::Get();
    services.DrawScene();
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (viewport) renderer->FillRect(Rect{0, 0, viewport->Width(), viewport->Height()}, DimColour);
    services.DrawHud();
    Menu::Draw(x, y);
    const IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
    const InAppPurchaseMgr* purchases = catalogue ? catalogue->GetManager() : nullptr;
    TextRenderer* text = TextRenderer::GetInstance();
    // A null catalogue or manager counts as having no products, so the message appears then too.
    if ((purchases && purchases->HasConsumables()) || !text || !viewport) return;
    const int32_t w = viewport->Width();
    const int32_t h = viewport->Height();
    if (services.IsOnline()) {
        // The narrow viewport gets an extra shift: a width of 480 gives x = 60 + 40 = 100, the
        // same as a width of 800 without it.
        text->DrawString(Text(LoadingText), w / 8 + (w == NarrowViewport ? NarrowShift : 0), h / 8,
                         MessageAnchor, MessageFont, 0, 0, 0);
    } else if (w == NarrowViewport) {
        text->DrawString(Text(OfflineText), w / 2, h / 2, MessageAnchor, MessageFont, 0, 0, 0);
    } else {
        text->DrawString(Text(OfflineText), w / 4, h / 4, MessageAnchor, MessageFont, 0, 0, 0);
    }
}
