// The on-screen messages: the timed box, the dialog that may wait for a tap, the question the
// popup asks and the title that fades in and out.
#include "app/game/GS_GamePlay.h"

#include "game/characters/PlayerController.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceDef.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/Popup.h"

namespace {

constexpr int32_t TitleLayout = 0;
constexpr int32_t TitleRecord = 80;
constexpr int32_t MessageLayout = 2;
constexpr int32_t MessageTextRecord = 1;
constexpr int32_t TapPromptRecord = 2;
constexpr int32_t TapZoneRecord = 3;
// The tap zone's words in half units: its corner and its size.
constexpr int32_t ZoneXWord = 2;
constexpr int32_t ZoneYWord = 3;
constexpr int32_t ZoneWidthWord = 5;
constexpr int32_t ZoneHeightWord = 6;
// Kept apart from 0, because a dialog whose timer is 0 is waiting for a tap.
constexpr int32_t TimerEnded = -1;
// A title holds while its timer is above this, and fades at this rate per ms.
constexpr int32_t TitleHoldMs = 2999;
constexpr float TitleFadePerMs = 0.001f;
constexpr float OpaqueAlpha = 255.0f;
// The popup's answers.
constexpr int32_t PopupYes = 1;
constexpr int32_t PopupNo = 0;
// The stored answer is the reverse of the popup's: the popup's yes is 1 and is kept as 0, its no
// is 0 and is kept as 1. Code that reads questionAnswer must compare with these values.
constexpr int32_t AnswerYes = 0;
constexpr int32_t AnswerNo = 1;

GuiLevel* Layout(int32_t index) {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(index) : nullptr;
}

// A touch released inside the dialog's tap zone.
bool TappedInPrompt() {
    const GuiLevel* layout = Layout(MessageLayout);
    TouchManager* touches = TouchManager::GetInstance();
    if (!layout || !touches) return false;
    // The division is done on integers before the cast, so an odd word loses its half: 101 gives
    // 50. The corner and the size are halved separately and then added, which can put the far edge
    // one unit short of half the sum.
    auto half = [&](int32_t word) {
        return static_cast<float>(layout->GetWord(TapZoneRecord, word) / 2);
    };
    const float left = half(ZoneXWord);
    const float top = half(ZoneYWord);
    const TouchRect zone{left, top, left + half(ZoneWidthWord), top + half(ZoneHeightWord)};
    return touches->FindTouchInRect(zone, TouchManager::Up) != nullptr;
}

// This only suppresses the drawing. UpdateMessage keeps running the title's fade and timer
// meanwhile, so a title can pass unseen.
bool TitleHidden() {
    const PlayerController* controller = PlayerController::GetInstance();
    if (controller && controller->overlayPanelUp) return true;
    const MapRoutes* routes = MapRoutes::GetInstance();
    return routes && routes->race && routes->race->GetRacerCount() > 0;
}

} // namespace

// The value is the message's time in ms. For a dialog 0 means wait for a tap, and for a title it
// must exceed TitleHoldMs for the fade-in to run. A new message replaces the current one at once,
// as there is no queue here.
void GS_GamePlay::ShowMessage(const std::string& text, int32_t kind, int32_t value) {
    // A title is only decoration over play, so it leaves the player's held input alone. The other
    // kinds drop it.
    if (kind != MessageTitle) ClearInput();
    messageText = text;
    messageTimerMs = value;
    titleAlpha = 0.0f;
    messageKind = kind;
    if (kind == MessageDialog) SetHudMode(HudMessage);
}

// Nothing is returned here. UpdateMessage polls the popup for its answer and stores it in
// questionAnswer, so the question stays up until that sees a yes or a no.
void GS_GamePlay::StartQuestion(const std::string& question, const std::string& yes,
                                const std::string& no, const std::string& /*extra*/) {
    messageKind = MessageQuestion;
    messageTimerMs = 0;
    SetHudMode(HudMessage);
    if (Popup* popup = Popup::GetInstance())
        popup->ShowMessage3(question.c_str(), yes.c_str(), no.c_str());
}

void GS_GamePlay::HideMessage() {
    EndMessage();
}

// The HUD returns to play for every kind, including the timed box and the title, which did not
// change the mode when shown.
void GS_GamePlay::EndMessage() {
    messageKind = MessageNone;
    SetHudMode(HudPlaying);
}

void GS_GamePlay::UpdateMessage(int32_t dtMs) {
    switch (messageKind) {
    case MessageTimed:
        messageTimerMs -= dtMs;
        // The test is strictly below zero, so a message of 100 ms with steps of 50 ms goes through
        // 50 and 0 and ends on the third step.
        if (messageTimerMs < 0) EndMessage();
        break;
    case MessageDialog:
        // The sign of the timer selects the behaviour: positive counts down and ignores taps, zero
        // waits for a tap, negative ends at once. Reaching exactly zero must end the dialog here,
        // or the next step would take it for one that waits.
        if (messageTimerMs > 0) {
            messageTimerMs -= dtMs;
            if (messageTimerMs <= 0) {
                messageTimerMs = TimerEnded;
                EndMessage();
            }
        } else if (TappedInPrompt()) {
            messageTimerMs = TimerEnded;
            EndMessage();
        } else if (messageTimerMs < 0) {
            EndMessage();
        }
        break;
    case MessageQuestion: {
        const Popup* popup = Popup::GetInstance();
        const int32_t answer = popup ? popup->GetLastAnswer() : Popup::NoAnswer;
        // Any other value, including the one used when there is no popup, leaves the question open
        // for the next step.
        if (answer != PopupYes && answer != PopupNo) break;
        questionAnswer = answer == PopupYes ? AnswerYes : AnswerNo;
        messageTimerMs = TimerEnded;
        EndMessage();
        break;
    }
    case MessageTitle:
        // With a value of 4000 the alpha climbs for about a second while the timer stands still.
        // At full alpha the timer starts to fall, and the clamp below undoes further growth until
        // it drops to 2999.
        if (messageTimerMs > TitleHoldMs) titleAlpha += static_cast<float>(dtMs) * TitleFadePerMs;
        if (titleAlpha >= 1.0f) {
            titleAlpha = 1.0f;
            messageTimerMs -= dtMs;
        }
        // On the step that takes the timer below zero the alpha leaves 1, which also stops the
        // countdown. The title then fades for about a second and ends when the alpha reaches zero.
        if (messageTimerMs < 0) {
            titleAlpha -= static_cast<float>(dtMs) * TitleFadePerMs;
            if (titleAlpha <= 0.0f) EndMessage();
        }
        break;
    default:
        break;
    }
}

void GS_GamePlay::DrawMessage() {
    if (messageKind == MessageTimed || messageKind == MessageDialog) {
        GuiLevel* layout = Layout(MessageLayout);
        if (!layout) return;
        layout->Draw();
        layout->WrapAndDrawText(messageText.c_str(), MessageTextRecord);
        // The prompt appears only at a timer of exactly 0, the one state in which UpdateMessage
        // accepts a tap.
        if (messageKind == MessageDialog && messageTimerMs == 0)
            layout->DrawRecord(TapPromptRecord, 0.0f, 0.0f);
    } else if (messageKind == MessageTitle) {
        if (TitleHidden()) return;
        GuiLevel* layout = Layout(TitleLayout);
        if (!layout) return;
        // The alpha is written into the layout's record before the text is drawn from that record.
        // The fraction is cut off, so 0.5 becomes 127.
        layout->SetWord(TitleRecord, GuiLevel::TextAlphaWord,
                        static_cast<int16_t>(titleAlpha * OpaqueAlpha));
        layout->WrapAndDrawText(messageText.c_str(), TitleRecord);
    }
}
