// The share dialog (kind 0) and the bought-item prompt (kind 3): wall posts through the
// social-network manager, the e-mail and SMS composers of the host, the portal login.
#include "engine/core/CheckedFormat.h"
#include "game/characters/ControllerMath.h"
#include "game/quests/ItemDef.h"
#include "gui/InterfaceManager.h"
#include "gui/Menu.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/Popup.h"
#include "gui/menus/PopupElements.h"
#include "gui/menus/PopupServices.h"
#include "gui/menus/ShareSettings.h"
#include "social/front/SNSTypes.h"
#include "social/sharing/SNSManager.h"

namespace {

using namespace popup_elements;

constexpr const char* ConfirmSound = "sfx_ui_confirm";
constexpr int32_t OfflineText = 765;
constexpr int32_t FacebookChannel = 13760, EmailChannel = 13761, SmsChannel = 13762,
                  QVLiveChannel = 13763;
constexpr int32_t PurchaseShareContext = 14519;

// ItemDef's text keys.
constexpr int32_t ShareTitleKey = 4, ShareTextKey = 5, EmailTitleKey = 6, EmailTextKey = 7,
                  SmsTextKey = 8, PopupTextKey = 9;

// A null item yields an empty string, so the share dialog can still open when no item is known.
std::string ItemText(const ItemDef* item, int32_t key) {
    return item ? std::string(Menu::Text(item->texts[key])) : std::string();
}

// The hidden ad banner makes room for the host's composer.
void HideBannerForComposer() {
    PopupServices& services = PopupServices::Get();
    if (services.IsAdBannerShown()) services.HideAdBanner();
}
} // namespace

void Popup::ShowPurchaseShare(const ItemDef* item) {
    BeginShow(KindPurchaseShare);
    // Only the pointer is kept, and OpenPurchasedShare reads the item again at the click, so the
    // item must live as long as the prompt.
    boughtItem = item;
    // The popup text is data: only a name may be put in it.
    boughtText.clear();
    if (item)
        CheckedFormat(boughtText, Menu::Text(item->texts[PopupTextKey]), "s",
                      Menu::Text(item->texts[ItemDef::NameText]));
    Open();
}

void Popup::ShareToNetwork(int32_t network, const std::string& link) {
    // Without a social-network manager the post is dropped silently; the callers send their
    // tracking event all the same.
    if (SNSManager* sns = SNSManager::GetInstance())
        sns->StartSharing(network, shareTexts[ShareMessage], link, shareTexts[ShareTitle],
                          shareTexts[ShareBody], shareTexts[SharePicture]);
}

// Returns true when the click belonged to one of the share buttons and false to leave it to the
// caller. The bought-item prompt answers to its single share button, which leads on to the full
// dialog.
bool Popup::HandleShareClick(const GuiElement* event) {
    PopupServices& services = PopupServices::Get();
    const ShareSettings& settings = GetShareSettings();
    const std::string gameId = services.GetGameId();
    if (kind == KindPurchaseShare) {
        if (!IsButton(event, ShareButton)) return false;
        Menu::PlaySound(ConfirmSound);
        OpenPurchasedShare();
        return true;
    }
    if (IsButton(event, FacebookButton)) {
        Menu::PlaySound(ConfirmSound);
        if (services.IsInternetAvailable())
            ShareToNetwork(CLIENT_SNS_FACEBOOK, settings.LinkOf(gameId));
        else
            services.ShowToast(Menu::Text(OfflineText));
        // The press is tracked even when the device is offline and just the toast appeared.
        // PressQVLive differs: offline it returns before any event is sent.
        SendShareEvent(shareContext, FacebookChannel);
    } else if (IsButton(event, QVLiveButton)) {
        Menu::PlaySound(ConfirmSound);
        PressQVLive();
    } else if (IsButton(event, EmailButton)) {
        Menu::PlaySound(ConfirmSound);
        HideBannerForComposer();
        services.PostEmail(shareTexts[EmailTitle].c_str(), shareTexts[EmailBody].c_str(),
                           settings.LabelLineOf(gameId).c_str());
        SendShareEvent(shareContext, EmailChannel);
    } else if (IsButton(event, SmsButton)) {
        Menu::PlaySound(ConfirmSound);
        HideBannerForComposer();
        services.PostSms(shareTexts[SmsBody].c_str(), settings.LinkOf(gameId).c_str());
        SendShareEvent(shareContext, SmsChannel);
    } else {
        return false;
    }
    return true;
}

// Offline shows a toast and stops. When already logged in, it posts at once and hides the button
// group. Otherwise it opens the portal and leaves the post to OnQVLiveLoginResult.
void Popup::PressQVLive() {
    PopupServices& services = PopupServices::Get();
    if (!services.IsInternetAvailable()) {
        services.ShowToast(Menu::Text(OfflineText));
        return;
    }
    SNSManager* sns = SNSManager::GetInstance();
    if (sns && sns->IsLoggedIn(CLIENT_SNS_QVLIVE)) {
        ShareToNetwork(CLIENT_SNS_QVLIVE, GetShareSettings().LinkOf(services.GetGameId()));
        ShowElement(QVLiveGroup, false);
        SendShareEvent(shareContext, QVLiveChannel);
        return;
    }
    // One listener for the popup's life: a second press must not post twice.
    if (!listening) {
        // The callback holds the bare popup pointer and stays registered for later logins, so the
        // popup must outlive the services' use of it.
        services.ListenForLoginResult([this](bool success) { OnQVLiveLoginResult(success); });
        listening = true;
    }
    // The waiting state is set before the portal is launched, so that a result delivered during
    // the launch call is already accepted.
    busy = true;
    awaitingLogin = true;
    busyTimer = BusyHoldMs;
    SendShareEvent(shareContext, QVLiveChannel);
    services.LaunchQVLive(PromotionHostCode(services.GetLanguage()));
}

void Popup::OnQVLiveLoginResult(bool success) {
    // Only the login this dialog waits for counts, and only while the dialog shows.
    if (!awaitingLogin || !open || kind != KindShare) return;
    // Cleared before posting, so a further result for the same login is ignored by the test above.
    awaitingLogin = false;
    if (success) {
        // The link comes from the portal's own entry, not from the game id as in the direct post
        // of PressQVLive.
        const ShareLink& portal = GetShareSettings().links[ShareSettings::PortalEntry];
        ShareToNetwork(CLIENT_SNS_QVLIVE, portal.link);
        ShowElement(QVLiveGroup, false);
        SendShareEvent(shareContext, QVLiveChannel);
    }
    // Reached after a failed login too: the dialog stops being busy, and the button group is left
    // as it was for another try.
    PopupServices::Get().ClearInput();
    busy = false;
}

void Popup::OpenPurchasedShare() {
    const ItemDef* item = boughtItem;
    // The prompt is marked closed before the same popup is shown again as the share dialog. The
    // item's texts are copied into strings on the way, so ShowShare gets no pointers into the
    // item.
    open = false;
    ShowShare(std::string(), ItemText(item, ShareTitleKey), ItemText(item, ShareTextKey),
              ItemText(item, EmailTitleKey), ItemText(item, EmailTextKey),
              ItemText(item, SmsTextKey),
              item ? GetShareSettings().PurchasePicture(item->itemType) : std::string(),
              PurchaseShareContext);
}
