#pragma once
// The popup's page of interface level 27 for tests (panels with a group after each, the
// buttons, the list and the sprites) and services that record what the popup asks.
#include "gui/menus/PopupElements.h"
#include "gui/menus/PopupServices.h"
#include "store/IAPProductTable.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace popup_fixture {

class RecordingPopupServices : public PopupServices {
public:
    bool IsInternetAvailable() override { return online; }
    void ShowToast(const char* text) override { calls.push_back(std::string("toast ") + text); }
    void PostEmail(const char* subject, const char* body, const char* extra) override {
        calls.push_back(std::string("email ") + subject + "|" + body + "|" + extra);
    }
    void PostSms(const char* text, const char* link) override {
        calls.push_back(std::string("sms ") + text + "|" + link);
    }
    void LaunchQVLive(int32_t code) override { calls.push_back("qvlive " + std::to_string(code)); }
    void OpenBrowser(const char* url) override { calls.push_back(std::string("browser ") + url); }
    bool IsAdBannerShown() const override { return adShown; }
    void HideAdBanner() override { adShown = false, calls.push_back("hide ads"); }
    void ListenForLoginResult(std::function<void(bool)> listener) override {
        listeners.push_back(std::move(listener));
    }
    int32_t GetLanguage() const override { return language; }
    int32_t GetLevelIndex() const override { return level; }
    int32_t GetDeviceProfile() const override { return profile; }
    bool HidesSmsShare() const override { return hidesSms; }
    std::string GetGameId() const override { return gameId; }
    void GiveUp() override { calls.push_back("give up"); }
    void OpenEquipmentMenu() override { calls.push_back("equipment"); }
    void ClearNotificationOffer() override { calls.push_back("notification offer off"); }
    bool IsTutorialMode() const override { return tutorial; }
    void OpenShop() override { calls.push_back("shop"); }
    void EndDeathScene() override { calls.push_back("death scene ends"); }
    void OpenMenu(int32_t id) override { calls.push_back("menu " + std::to_string(id)); }
    void OpenInGameStore(int32_t page) override {
        calls.push_back("store " + std::to_string(page));
    }
    void ClearRateOffer() override { calls.push_back("rate offer off"); }
    // The game's event 202: every listener hears it.
    void PostLoginResult(bool success) {
        for (auto& listener : listeners) listener(success);
    }

    std::vector<std::string> calls;
    std::vector<std::function<void(bool)>> listeners;
    std::string gameId = "1851";
    int32_t language = 0, level = 2, profile = 0;
    bool hidesSms = false;
    bool online = true, adShown = false, tutorial = false;
};

// Panels (with a group after each, so that buttons and texts have a place), the buttons, the
// list and the two weapon icons of interface level 27.
inline const std::set<int32_t> Panels = {
    0,   1,   4,   7,   10,  13,  16,  19,  22,  25,  28,  31,  33,  36,  39,  42,  45,  47,
    50,  51,  54,  57,  60,  63,  66,  69,  72,  77,  80,  83,  86,  92,  95,  98,  101, 104,
    107, 109, 112, 115, 118, 122, 124, 126, 129, 133, 135, 137, 140, 145, 147, 150, 153, 156,
    159, 163, 165, 167, 169, 173, 176, 181, 184, 187, 190, 193, 196, 200, 202, 206, 208};
inline const std::set<int32_t> Buttons = {9,   12,  15,  18,  21,  24,  35,  38,  49,  65,
                                          68,  71,  82,  85,  97,  100, 103, 111, 114, 117,
                                          155, 158, 161, 171, 192, 195, 198, 210};
constexpr int32_t WeaponIconA = popup_elements::FirstWeaponIcon,
                  WeaponIconB = popup_elements::SecondWeaponIcon;
// The offer's pack icon and currency icon.
constexpr int32_t PackIcon = popup_elements::PackIconElement,
                  CurrencyIcon = popup_elements::ShortIconElement;

constexpr int32_t ReviveList = popup_elements::ReviveListElement;

// With reviveList, element 46 is the list the revive cards go into (else a group).
inline void PopupLayout(MenuLayout& layout, bool reviveList = false) {
    for (int32_t n = 0; n <= 210; ++n) {
        layout.SkipTo(size_t(n));
        if (reviveList && n == ReviveList)
            layout.List(120, 30);
        else if (Panels.count(n))
            layout.Panel(int16_t(n % 8 * 130), int16_t(n / 8 * 40), 120, 30);
        else if (Buttons.count(n))
            layout.Button(int16_t(1000 + n));
        else if (n == WeaponIconA || n == WeaponIconB || n == PackIcon || n == CurrencyIcon)
            layout.Sprite(0);
        else if (Panels.count(n - 1))
            layout.Group();
    }
}

// Sets the amounts of some catalogue rows (every other row 0) and puts them all back at the end.
class ProductAmounts {
public:
    explicit ProductAmounts(const std::vector<std::pair<int32_t, int32_t>>& rowAmounts) {
        for (size_t row = 0; row < saved.size(); ++row) {
            saved[row] = IAPProducts()[row].amount;
            IAPProducts()[row].amount = 0;
        }
        for (const auto& [row, amount] : rowAmounts) IAPProducts()[size_t(row)].amount = amount;
    }
    ~ProductAmounts() {
        for (size_t row = 0; row < saved.size(); ++row) IAPProducts()[row].amount = saved[row];
    }
    ProductAmounts(const ProductAmounts&) = delete;
    ProductAmounts& operator=(const ProductAmounts&) = delete;

private:
    std::array<int32_t, IAPProductCount> saved{};
};

} // namespace popup_fixture
