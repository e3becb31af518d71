/*
 * Keeps the widgets of the pause options and the game's settings in step, in both directions.
 * SyncWidgets writes the settings into the widgets when the menu is entered or the language
 * changes. Update goes the other way: it handles the clicks, couples each switch with its slider,
 * then reads the values and stores what changed. Changes are applied during the step, but
 * SaveSettings is called only by Leave. Drawing puts the menu over the pause hub and paints the
 * switches last, each clipped to its track.
 */
#include "gui/menus/PauseOptionsMenu.h"

#include "engine/core/TextTable.h"
#include "gui/GlesSprite.h"
#include "gui/GuiButton.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"
#include "render/driver/Renderer.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace {

constexpr int32_t MarkSpriteEntry = 1, MarkFrame = 119, FlushedEntry = 5;

int32_t CurrentLanguage() {
    const TextTable* texts = TextTable::GetInstance();
    return texts ? texts->GetLanguage() : 0;
}

// A missing slider counts as not held. Held widgets are left alone by the code below, so a knob is
// not pulled away while it is dragged.
bool IsHeld(const GuiSlider* slider) {
    return slider && slider->dragging;
}

} // namespace

// Null for NoSlider, for a missing element and for one of another type, so callers need only one
// test.
GuiSlider* PauseOptionsMenu::Slider(int32_t element) const {
    return element == NoSlider ? nullptr : dynamic_cast<GuiSlider*>(GetElement(element));
}

int32_t PauseOptionsMenu::Update(int32_t dtMs) {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    game.HideAdBanner();
    Menu::Update(dtMs);
    int32_t result = Finished;
    if (game.TakeBackRequest()) Leave();
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        GuiElement* clicked = GetEvent(i);
        if (!clicked) continue;
        const int32_t textId = TextIdOf(clicked);
        if (textId == FloatingStickText) {
            MenuServices::PlaySettings settings = game.GetPlaySettings();
            settings.floatingStick = true;
            // Stored at once, so the settings fetched again further down already contain this
            // change and do not overwrite it.
            game.SetPlaySettings(settings);
            static_cast<GuiButton*>(clicked)->SetTextId(FixedStickText);
        } else if (textId == BackButtonText) {
            Leave();
        } else if (textId == EquipmentText) {
            SendMenuTrackingEvent(EquipmentTracking);
            game.OpenEquipmentMenu();
        } else if (textId == StayText) {
            result = Running;
        } else if (clicked == GetElement(TwitterElement)) {
            if (game.IsOnline())
                game.OpenTwitterPage();
            else
                game.ShowToast(OfflineToastText);
        } else if (clicked == GetElement(FacebookElement)) {
            if (game.IsOnline()) {
                SendMenuTrackingEvent(FacebookTracking);
                game.OpenFacebookPage();
            } else {
                game.ShowToast(OfflineToastText);
            }
        } else {
            const auto* button =
                std::find_if(LanguageButtons.begin(), LanguageButtons.end(),
                             [&](int32_t element) { return clicked == GetElement(element); });
            // The position in the table is the language number: element 95 stands at index 1 and
            // selects language 1. For any other element the search ends at index 10, which the
            // next test refuses. The current language is refused too, which avoids a needless
            // reload of the texts.
            const auto language = static_cast<int32_t>(button - LanguageButtons.begin());
            if (button != LanguageButtons.end() && language != CurrentLanguage())
                SwitchLanguage(language);
        }
    }
    // The switches come before the sliders are read, because a switch can move its slider.
    // Flipping the music switch off sets the slider to 0 here, and the code below turns that into
    // volume 0 in the same step.
    SyncSwitch(MusicSwitch, MusicSlider);
    SyncSwitch(SoundSwitch, SoundSlider);
    SyncSwitch(NotificationSwitch, NoSlider);
    SyncSwitch(StickSwitch, NoSlider);
    SyncSwitch(AimSwitch, AimSlider);

    if (const GuiSlider* slider = Slider(MusicSlider)) {
        // The fraction is dropped before comparing, so moving from 40.2 to 40.8 changes nothing.
        const auto v = static_cast<int32_t>(slider->value);
        if (v != game.GetMusicVolume()) {
            game.SetMusicVolume(v);
            SoundManager* sounds = SoundManager::GetInstance();
            // With a quest running, a volume change also starts the menu music if the stored sound
            // is not playing, and the new one is stored in its place.
            if (game.IsQuestRunning() && sounds && menus &&
                !sounds->IsPlaying(menus->GetMenuMusic()))
                menus->SetMenuMusic(sounds->PlayMusic(PauseMenu::MenuMusic, 0));
            GuiSlider* toggle = Slider(MusicSwitch);
            // The switch has to follow while the slider is still being dragged. If it stayed on
            // with the slider at 0, SyncSwitch would move the slider to 100 as soon as it is let
            // go.
            if (toggle && !IsHeld(toggle)) toggle->value = game.GetMusicVolume() > 0 ? On : Off;
        }
    }
    if (const GuiSlider* slider = Slider(SoundSlider)) {
        const auto v = static_cast<int32_t>(slider->value);
        if (v != game.GetSoundVolume()) {
            game.SetSoundVolume(v);
            GuiSlider* toggle = Slider(SoundSwitch);
            if (toggle && !IsHeld(toggle)) toggle->value = game.GetSoundVolume() > 0 ? On : Off;
        }
    }
    MenuServices::PlaySettings settings = game.GetPlaySettings();
    // Kept for the comparison at the end, so that the settings are written once at most and only
    // when a field differs.
    const MenuServices::PlaySettings before = settings;
    if (const GuiSlider* slider = Slider(AimSlider)) {
        // The slider counts in percent and the setting from 0 to 1, so 35 becomes about 0.35. A
        // slider at exactly 0 also turns the assist off.
        const float a = slider->value * 0.01f;
        if (a != settings.aimAssistStrength) {
            settings.aimAssistStrength = std::clamp(a, 0.0f, 1.0f);
            settings.aimAssist = slider->value != 0;
            GuiSlider* toggle = Slider(AimSwitch);
            if (toggle && !IsHeld(toggle)) toggle->value = settings.aimAssist ? On : Off;
        }
    }
    // Acts only in a step where the switch is marked as released, so dragging the knob across the
    // middle sends no events.
    if (const GuiSlider* toggle = Slider(NotificationSwitch); toggle && toggle->released) {
        const bool on = toggle->value > Half;
        SendNotificationPromptEvent(on ? NotificationsOn : NotificationsOff,
                                    interface_tracking::SwitchedInOptions);
        settings.notifications = on;
    }
    // This switch is reversed: the lower half means the floating stick. SyncWidgets uses the same
    // rule when it sets the knob.
    if (const GuiSlider* toggle = Slider(StickSwitch); toggle && toggle->released)
        settings.floatingStick = toggle->value <= Half;
    if (settings.aimAssistStrength != before.aimAssistStrength ||
        settings.aimAssist != before.aimAssist || settings.notifications != before.notifications ||
        settings.floatingStick != before.floatingStick)
        game.SetPlaySettings(settings);
    return result;
}

// The settings are saved before the menu manager is needed, so they are kept even without one. The
// menu music stops only while a quest is running; otherwise it plays on.
void PauseOptionsMenu::Leave() {
    MenuServices& game = MenuServices::Get();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    game.RefreshCurrencyFormat();
    game.SaveSettings();
    PlaySound(BackSound);
    if (!menus) return;
    menus->RequestPop();
    if (game.IsQuestRunning()) menus->StopMenuMusic();
}

void PauseOptionsMenu::SwitchLanguage(int32_t language) {
    MenuServices& game = MenuServices::Get();
    game.SetLanguageSetting(language);
    LanguageMenu::ReloadTexts(language);
    // This comes last because the chosen flag is taken from the text table's language, which has
    // to be the new one by then.
    SyncWidgets();
}

// A free switch snaps by its middle: 70 becomes 100, while exactly 50 becomes 0. Then only a
// contradiction moves the slider: a switch that is on leaves 35 as it is but lifts 0 to 100, and
// one that is off lowers 35 to 0. The old value is not remembered, so switching off and on again
// ends at 100. A held slider is not touched.
void PauseOptionsMenu::SyncSwitch(int32_t switchElement, int32_t sliderElement) {
    GuiSlider* toggle = Slider(switchElement);
    if (!toggle) return;
    if (!IsHeld(toggle)) toggle->value = toggle->value > Half ? On : Off;
    GuiSlider* slider = Slider(sliderElement);
    if (!slider || IsHeld(slider)) return;
    if (toggle->value > Half && slider->value <= 0) slider->SetValue(On);
    if (toggle->value <= Half && slider->value > 0) slider->SetValue(Off);
}

void PauseOptionsMenu::SyncWidgets() {
    const MenuServices& game = MenuServices::Get();
    const MenuServices::PlaySettings settings = game.GetPlaySettings();
    const auto set = [this](int32_t element, float value) {
        if (GuiSlider* slider = Slider(element)) slider->SetValue(value);
    };
    set(MusicSlider, static_cast<float>(game.GetMusicVolume()));
    set(SoundSlider, static_cast<float>(game.GetSoundVolume()));
    set(AimSlider, settings.aimAssistStrength * 100.0f);
    const int32_t current = CurrentLanguage();
    // The flag is the element after its button. Language 2 has button 63 and flag 64, which shows
    // frame 123, or 133 when chosen.
    for (int32_t l = 0; l < static_cast<int32_t>(LanguageButtons.size()); ++l)
        if (auto* flag = dynamic_cast<GuiSprite*>(GetElement(LanguageButtons[l] + 1)))
            flag->ShowFrameSized(FlagFrames[l] + (l == current ? ChosenFlagOffset : 0));
    set(MusicSwitch, game.GetMusicVolume() < 1 ? Off : On);
    set(SoundSwitch, game.GetSoundVolume() < 1 ? Off : On);
    set(NotificationSwitch, settings.notifications ? On : Off);
    set(StickSwitch, settings.floatingStick ? Off : On);
    set(AimSwitch, settings.aimAssist ? On : Off);
}

void PauseOptionsMenu::SetState(int32_t state) {
    Menu::SetState(state);
    // The widgets are filled only in states that bring the menu up; in others they keep their
    // values.
    if (state != Entering && state != Active && state != Returning) return;
    const MenuServices& game = MenuServices::Get();
    // Outside the tutorial the element is visible; during it, only once the menus are enabled.
    if (GuiElement* element = GetElement(TutorialHiddenElement))
        element->SetVisible(!game.IsTutorialMode() || game.AreMenusEnabled());
    SyncWidgets();
}

void PauseOptionsMenu::Draw(int32_t x, int32_t y) {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    if (Menu* pause = menus ? menus->FindMenu(PauseMenu::Id) : nullptr) pause->Draw(x, y);
    SpriteBank* bank = SpriteBank::GetInstance();
    // Flushed before the panel is filled, so the hub's waiting quads are painted below the fill
    // and not over it.
    if (GlesSprite* flushed = bank ? bank->GetSprite(FlushedEntry) : nullptr) {
        flushed->Flush();
        flushed->BeginPaint();
    }
    PauseMenu::FillPanel(*this);
    Menu::Draw(x, y);
    GlesSprite* mark = bank ? bank->GetSprite(MarkSpriteEntry) : nullptr;
    for (int32_t l = 0; mark && l < static_cast<int32_t>(LanguageButtons.size()); ++l)
        if (auto* button = dynamic_cast<const GuiButton*>(GetElement(LanguageButtons[l]));
            button && button->GetState() == GuiButton::Pressed)
            mark->PaintFrameF(MarkFrame, button->GetX() + button->GetContentWidth() / 2,
                              button->GetY() + button->GetHeight() / 2, 0);
    // Sends out what is queued before the first clip rectangle is set, so that the clipping
    // affects only the knobs.
    if (Renderer* renderer = GetSpriteRenderer()) renderer->FlushQueue();
    DrawClipped(MusicSwitch, MusicTrack);
    DrawClipped(SoundSwitch, SoundTrack);
    DrawClipped(AimSwitch, AimTrack);
    DrawClipped(StickSwitch, StickTrack);
    DrawClipped(NotificationSwitch, NotificationTrack);
}

// Both elements are made visible just for their own drawing and hidden again afterwards, so the
// next Menu::Draw passes over them and the track is not painted twice.
void PauseOptionsMenu::DrawClipped(int32_t knob, int32_t track) {
    GuiElement* a = GetElement(knob);
    auto* b = dynamic_cast<GuiSprite*>(GetElement(track));
    if (!a || !b) return;
    const GlesSprite* sprite = b->GetSprite();
    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    if (sprite) sprite->GetFrameRectEx(b->frame, 0, &rx, &ry, &rw, &rh);
    a->SetVisible(true);
    // Frame rectangles are twice the size of page units: a width of 120 clips to 60. Without a
    // sprite the rectangle is empty.
    SetClipRectXYWH(static_cast<int32_t>(b->GetX()) + rx / 2,
                    static_cast<int32_t>(b->GetY()) + ry / 2, rw / 2, rh / 2);
    a->Draw(0, 0);
    a->SetVisible(false);
    ClearClipRect();
    // Drawn after the clip is removed and after the knob, so the track's frame lies on top of it.
    b->SetVisible(true);
    b->Draw(0, 0);
    b->SetVisible(false);
}
