/*
 * Queues short notifications and shows them one at a time as a fading banner on one interface
 * page. Push fills a slot of the fixed entries array and puts a pointer to it in pending; Update
 * moves the newest one to current and counts its time, Show fills the page, and Draw fades and
 * paints it. A slot can be reused once its inUse is Free, so code that drops a notification must
 * reset the slot as well as the pointer. Time runs on in Update even while Draw paints nothing.
 */
#include "gui/HudNotificationQueue.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/TextTable.h"
#include "gui/GlesSprite.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"

#include <algorithm>

namespace {

constexpr int32_t ItemSheet = 9;
constexpr int32_t SecondItemSheet = 10;
constexpr int32_t BannerEntry = 2;
constexpr float FadePerMs = 0.002f;
constexpr uint32_t OpaqueWhite = 0xFFFFFFFFu;
// The text box settings of the banner: font mode, alignments, frame, colour.
constexpr int32_t BannerFont = 0;
constexpr int32_t BannerAlign = 1;
constexpr int32_t IconFrameBase = 12;
constexpr int32_t PlainFrameBase = 0;
constexpr int32_t BannerColour = 7;

} // namespace

HudNotificationQueue::HudNotificationQueue() {
    pending.reserve(Capacity);
}

HudNotificationQueue::~HudNotificationQueue() = default;

void HudNotificationQueue::CreatePage() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        page = menus->CreatePage(PageLevel);
    else
        page = std::make_unique<GuiPage>();
}

void HudNotificationQueue::FreeAll() {
    for (Entry& entry : entries) entry.inUse = Entry::Free;
    pending.clear();
    current = nullptr;
    shownMs = 0;
}

void HudNotificationQueue::ClearPending() {
    FreeAll();
}

void HudNotificationQueue::Reset() {
    FreeAll();
    if (!page) return;
    for (int32_t i = 0; i <= NextHint; ++i)
        if (GuiElement* element = page->GetElement(i);
            element && element->GetType() == GuiElement::ScrollPanelType)
            element->RefreshTexts();
    // FreeAll leaves textBox set, so the box shown last is refreshed too.
    if (textBox) textBox->RefreshTexts();
}

void HudNotificationQueue::Push(int16_t kind, int32_t textId, int16_t value,
                                const std::string& argument) {
    if (textId == NoTextId) return;
    // These two kinds throw out all others, the shown one included. This comes before the
    // duplicate search, so pushing the same one again starts it afresh.
    if (kind == QuestCompleted || kind == Objective) FreeAll();
    // Slots keep 16 bits of the id. NoTextId is tested above because here it would turn into
    // 65535.
    const auto id = static_cast<uint16_t>(textId);
    for (const Entry& entry : entries)
        if (entry.inUse != Entry::Free && entry.kind == kind && entry.textId == id &&
            entry.value == value && entry.argument == argument)
            return;
    auto free = std::find_if(entries.begin(), entries.end(),
                             [](const Entry& entry) { return entry.inUse == Entry::Free; });
    // With all ten slots taken, counting the shown one, the new notification is dropped.
    if (free == entries.end()) return;
    *free = Entry{kind, value, Entry::Queued, id, argument};
    pending.push_back(&*free);
}

// Push adds at the back and Update takes from the back, so the interrupted notification goes in
// first and the new one second. A new one of kind QuestCompleted or Objective still empties the
// queue, and the interrupted one goes with it.
void HudNotificationQueue::PushReplacingCurrent(int16_t kind, int32_t textId, int16_t value) {
    if (!current) {
        PushId(kind, textId, value);
        return;
    }
    if (current->kind == kind && current->textId == static_cast<uint16_t>(textId)) return;
    // A copy, because Push may fill the very slot freed next. The slot must be freed before the
    // push, or the notification would count as a duplicate of itself.
    const Entry shown = *current;
    current->inUse = Entry::Free;
    current = nullptr;
    Push(shown.kind, shown.textId, shown.value, shown.argument);
    PushId(kind, textId, value);
    current = nullptr;
    shownMs = 0;
}

void HudNotificationQueue::Dismiss() {
    shownMs = ShowMs;
    if (current) current->inUse = Entry::Free;
    current = nullptr;
}

void HudNotificationQueue::Update(int32_t stepMs) {
    if (current) {
        shownMs += stepMs;
        // After this one ends, current stays null until the next Update, even if more are pending.
        if (shownMs > ShowMs - 1) Dismiss();
    } else if (!pending.empty()) {
        Entry* next = pending.back();
        pending.pop_back();
        Show(next);
    }
    if (page) page->Update(stepMs, 0, 0);
    if (current && current->kind == Hint) {
        // 2500 ms lies between the two fades, so a waiting hint stays at full opacity.
        shownMs = std::min(shownMs, HintHoldMs);
        CheckHintButtons();
    }
}

void HudNotificationQueue::CheckHintButtons() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!menus || !page) return;
    for (int32_t i = 0; i < menus->GetEventCount(); ++i) {
        const GuiElement* event = menus->GetEvent(i);
        // Skipping null events keeps one from matching a button the page lacks.
        if (!event) continue;
        const bool next = event == page->GetElement(NextHint);
        if (!next && event != page->GetElement(PreviousHint)) continue;
        Dismiss();
        lastHintStep = next ? 1 : -1;
        return;
    }
}

void HudNotificationQueue::Show(Entry* entry) {
    entry->inUse = Entry::Shown;
    current = entry;
    shownMs = 0;
    textBox = nullptr;
    if (!page) return;
    page->ClearScrollPanel(TextPanel);
    page->ClearScrollPanel(IconPanel);
    if (GuiElement* background = page->GetElement(IconBackground)) background->SetVisible(false);
    if (GuiElement* decoration = page->GetElement(HintDecoration))
        decoration->SetVisible(entry->kind == Hint);
    PrepareText(*entry);
    if (entry->value >= 0) PrepareIcon(*entry);
}

void HudNotificationQueue::PrepareText(const Entry& entry) {
    const TextTable* texts = TextTable::GetInstance();
    const char* text = texts ? texts->GetText(entry.textId) : nullptr;
    if (!text) text = "";
    // Also passed to the text box as its ownsText: the filled string dies with this method, so the
    // box must copy it, while an unformatted text is handed over as a plain pointer.
    const bool formatted = !entry.argument.empty();
    std::string filled;
    // A refused format shows as an empty text, with the formatter's log line.
    if (formatted) CheckedFormat(filled, text, "s", entry.argument.c_str());
    const char* shown = formatted ? filled.c_str() : text;
    const bool icon = entry.value >= 0;
    const int32_t container = icon ? IconTextContainer : TextContainer;
    const int32_t frame = icon ? IconFrameBase : PlainFrameBase;
    textBox = icon && !formatted
                  ? page->AddTextBox(container, shown, BannerFont, BannerAlign, BannerAlign, frame,
                                     formatted, BannerColour, false, false, false)
                  : page->AddTextBoxFront(container, shown, BannerFont, BannerAlign, BannerAlign,
                                          frame, formatted, BannerColour, false, false, false);
}

void HudNotificationQueue::PrepareIcon(const Entry& entry) {
    auto* icon = dynamic_cast<GuiSprite*>(page->GetElement(Icon));
    if (icon) {
        int32_t sheet = 0;
        int32_t frame = entry.value;
        // Item icons span two sheets: value 78 is frame 78 of sheet 9, value 79 is frame 0 of
        // sheet 10. Other kinds take the value as a frame of sheet 0.
        if (entry.kind == ItemReceived) {
            const bool second = entry.value >= SecondItemSheetFrom;
            sheet = second ? SecondItemSheet : ItemSheet;
            frame = second ? entry.value - SecondItemSheetFrom : entry.value;
        }
        icon->SetSpriteIndex(sheet);
        icon->frame = frame;
        icon->SizeToFrame();
    }
    if (GuiElement* background = page->GetElement(IconBackground)) background->SetVisible(true);
}

// 250 ms gives 0.5, 500 to 4500 ms give 1, 4750 ms gives 0.5 again and 5000 ms gives 0.
float HudNotificationQueue::OpacityAt(int32_t ms) {
    if (ms < FadeMs) return ms * FadePerMs;
    if (ms <= ShowMs - FadeMs) return 1.0f;
    return 1.0f + (ms - (ShowMs - FadeMs)) * -FadePerMs;
}

const char* HudNotificationQueue::GetShownText() const {
    return current && textBox ? textBox->GetText() : nullptr;
}

void HudNotificationQueue::Draw() {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (!current || !page || (menus && menus->IsMenuOpen())) return;
    if (playShowsOwnText && playShowsOwnText()) return;
    const float a = OpacityAt(shownMs);
    SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* banner = bank ? bank->GetSprite(BannerEntry) : nullptr;
    // Only the top byte, the alpha, varies: an opacity of 0.5 gives 127, so 0x7FFFFFFF. The sprite
    // comes from the bank, not from the page, so it is set back to opaque white after the draw.
    if (banner) banner->colour = static_cast<uint32_t>(a * 255) << 24 | 0x00FFFFFFu;
    auto* icon = dynamic_cast<GuiSprite*>(page->GetElement(Icon));
    if (textBox) textBox->alpha = a;
    if (icon) {
        icon->alpha = a;
        if (current->kind == ItemReceived) icon->scaleX = icon->scaleY = icon->scaleZ = 0.5f;
    }
    page->Draw(0, 0);
    if (banner) banner->colour = OpaqueWhite;
    if (icon && current->kind == ItemReceived) icon->scaleX = icon->scaleY = icon->scaleZ = 1.0f;
}
