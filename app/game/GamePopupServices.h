#pragma once
// The game's side of the popup's services: the host calls, the ad-banner flag, the portal's
// login results as game event 202, and the gameplay state's views. Game::Init installs it.
#include "gui/menus/PopupServices.h"

class GamePopupServices : public PopupServices {
public:
    bool IsInternetAvailable() override;
    void ShowToast(const char* text) override;
    void PostEmail(const char* subject, const char* body, const char* extra) override;
    void PostSms(const char* text, const char* link) override;
    void LaunchQVLive(int32_t languageCode) override;
    void OpenBrowser(const char* url) override;
    bool IsAdBannerShown() const override;
    void HideAdBanner() override;
    void ListenForLoginResult(std::function<void(bool)> listener) override;
    void ClearInput() override;
    int32_t GetLanguage() const override;
    int32_t GetDeviceProfile() const override;
    bool HidesSmsShare() const override;
    int32_t GetLevelIndex() const override;
    bool IsTutorialMode() const override;
    std::string GetGameId() const override;
    void StepBehind(int32_t kind, int32_t stepMs) override;
    void DrawHud() override;
    void GiveUp() override;
    void OpenEquipmentMenu() override;
    void OpenShop() override;
    void EndDeathScene() override;
    void OpenMenu(int32_t menuId) override;
    void OpenInGameStore(int32_t page) override;
};
