#pragma once
// What the popup asks of the game and the host above it: the network state, toasts, the e-mail
// and SMS composers, the online portal, the browser, the ad banner, the login-result listener
// and the game views it opens. The game installs its implementation (a subclass); without one
// the popup reaches this base, whose operations do nothing, so that it runs in tools and tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PopupServices {
public:
    PopupServices() = default;
    PopupServices(const PopupServices&) = delete;
    PopupServices& operator=(const PopupServices&) = delete;
    virtual ~PopupServices() = default;

    // The installed services, or a shared base that does nothing.
    static PopupServices& Get();
    // Owns the services from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<PopupServices> services);

    virtual bool IsInternetAvailable() { return false; }
    virtual void ShowToast(const char* /*text*/) {}
    virtual void PostEmail(const char* /*subject*/, const char* /*body*/, const char* /*extra*/) {}
    virtual void PostSms(const char* /*text*/, const char* /*link*/) {}
    virtual void LaunchQVLive(int32_t /*languageCode*/) {}
    virtual void OpenBrowser(const char* /*url*/) {}
    // The ad banner's shown flag; HideAdBanner clears it and hides the host's banner.
    virtual bool IsAdBannerShown() const { return false; }
    virtual void HideAdBanner() {}
    // Calls back with the success of every finished portal login from now on (the game's
    // event 202).
    virtual void ListenForLoginResult(std::function<void(bool)> /*listener*/) {}
    // The touch slots and the key states are forgotten.
    virtual void ClearInput() {}
    virtual int32_t GetLanguage() const { return 0; }
    virtual int32_t GetDeviceProfile() const { return 0; }
    // The device cannot send the SMS share: its button is hidden.
    virtual bool HidesSmsShare() const { return false; }
    // The world's level index, -1 without a level.
    virtual int32_t GetLevelIndex() const { return -1; }
    virtual bool IsTutorialMode() const { return false; }
    // The build's game id, which selects the share link.
    virtual std::string GetGameId() const { return std::string(); }
    // The game behind the popup: the death scene behind the revive list, the inventory preview.
    virtual void StepBehind(int32_t /*kind*/, int32_t /*stepMs*/) {}
    virtual void DrawHud() {}
    virtual void OpenEquipmentMenu() {}
    // The inventory menu on its shop tab (tab 4).
    virtual void OpenShop() {}
    virtual void ClearNotificationOffer() {}
    virtual void ClearRateOffer() {}
    // The revive list gives up: the player dies for good.
    virtual void GiveUp() {}
    // After a revive: the HUD's normal mode, no cinematic, and the killer back at work.
    virtual void EndDeathScene() {}
    // The gameplay state opens the menu of that id.
    virtual void OpenMenu(int32_t /*menuId*/) {}
    // The in-game product store on the page of that currency.
    virtual void OpenInGameStore(int32_t /*page*/) {}
};
