#pragma once
// What the store tests share: a save folder of their own, recording store services and billing
// host, the platform's backend, a tracking manager with the store's event names, and a world
// with a player and an inventory to deliver into.
#include "app/android/AndroidBillingBackend.h"
#include "app/android/BillingHost.h"
#include "app/game/GameStoreServices.h"
#include "game/characters/Player.h"
#include "game/quests/Inventory.h"
#include "gui/menus/Popup.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "store/IAPCatalogue.h"
#include "store/IAPProductTable.h"
#include "store/InAppPurchaseMgr.h"
#include "store/StoreHandOver.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The game's services with the host's and the screens' calls counted; the delivery into the
// world is the game's.
struct RecordingServices : GameStoreServices {
    // A new one, installed; the port owns it until the next install.
    static RecordingServices& InstallNew() {
        auto owned = std::make_unique<RecordingServices>();
        RecordingServices& services = *owned;
        StoreServices::Install(std::move(owned));
        return services;
    }

    bool online = true;
    std::vector<int32_t> toasts, popups;
    int32_t restores = 0, sounds = 0, saves = 0, rebuilds = 0, selectionClears = 0;

    bool IsInternetAvailable() override { return online; }
    void ShowToast(int32_t id) override { toasts.push_back(id); }
    void RestoreManagedItems() override { ++restores; }
    void PlayBuySound() override { ++sounds; }
    void SaveGame() override { ++saves; }
    void RebuildScreens() override { ++rebuilds; }
    void ClearInventorySelection() override { ++selectionClears; }
    void ShowPopup(int32_t id) override { popups.push_back(id); }
};

// A host that serves scripted pages: the category requested selects the page, which the test
// (or the host itself, when answering is on) reports with OnHostItemPage.
struct ScriptedHost : BillingHost {
    struct Item {
        std::string id, name, description, amount, price, currency;
    };
    std::map<std::string, std::vector<Item>> pages;
    std::vector<std::string> categories, purchases, confirmations;
    std::vector<Item> page; // the page the host has ready
    bool answers = true;    // reports each page as soon as it is asked for
    std::mutex lock;

    void RequestCategory(const char* category) override {
        {
            std::lock_guard<std::mutex> hold(lock);
            categories.push_back(category);
            page = pages[category];
        }
        if (answers) OnHostItemPage(static_cast<int32_t>(page.size()));
    }
    int32_t GetItemCount() override { return static_cast<int32_t>(page.size()); }
    template <class Field>
    std::vector<HostText> Values(size_t size, Field field) {
        std::vector<HostText> out;
        for (const Item& item : page) {
            const std::string& v = item.*field;
            out.push_back(v.size() < size ? HostText{v, false}
                                          : HostText{v.substr(0, size - 1), true});
        }
        return out;
    }
    std::vector<HostText> GetItemField(const char* field, size_t size) override {
        std::string f = field;
        return Values(size, f == "name"          ? &Item::name
                            : f == "description" ? &Item::description
                                                 : &Item::amount);
    }
    std::vector<HostText> GetItemIds(size_t size) override { return Values(size, &Item::id); }
    std::vector<HostText> QueryItemField(const char* field, size_t size) override {
        return Values(size, std::string(field) == "price" ? &Item::price : &Item::currency);
    }
    void RequestPurchase(const char* id, uint64_t, const char*) override {
        purchases.push_back(id);
    }
    void ConfirmPurchase(const char* notification) override {
        confirmations.push_back(notification);
    }
};

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        SetBillingHost(&host);
        // The platform's backend, as the game installs it.
        InAppPurchaseMgr::SetBackendFactory(
            [] { return std::make_unique<AndroidBillingBackend>(); });
        ResetBillingWalk();
        ClearRestoredTransactions();
        StoreHandOver::Get().Clear();
        for (IAPProduct& product : IAPProducts()) product.amount = 0;
        IAPCatalogue::SetLastPurchaseSource(IAPCatalogue::NoPurchaseSource);
        tracking.ParseEventParameters(
            "19466;product;source|2692;product;coins;cash;level;health;source;coinsGiven;"
            "cashGiven;xpGiven;healthGiven");
    }
    ~StoreTest() override {
        StoreServices::Install(nullptr);
        InAppPurchaseMgr::SetBackendFactory(nullptr);
        SetBillingHost(nullptr);
        StoreHandOver::Get().Clear();
    }

    // A world with a player and an inventory, for deliveries.
    void MakeWorld() {
        world = std::make_unique<World>();
        player = std::make_unique<Player>();
        world->SetPlayer(player.get());
        inventory = new Inventory(); // the world owns it
    }

    // The data of the last queued tracking event of the type, parsed.
    Json::Value LastEvent(int32_t type) const {
        auto events = tracking.GetQueuedEvents();
        for (auto e = events.rbegin(); e != events.rend(); ++e) {
            Json::Value root;
            Json::Reader().parse(*e, root);
            if (root["type"].asInt() == type) return root["data"];
        }
        return Json::Value();
    }
    size_t EventCount(int32_t type) const {
        size_t count = 0;
        for (const std::string& e : tracking.GetQueuedEvents()) {
            Json::Value root;
            Json::Reader().parse(e, root);
            count += root["type"].asInt() == type;
        }
        return count;
    }

    // The saves, and the tracking queue files the manager reads when it is made, go to a folder
    // of the test's own.
    struct SaveFolder : TempDir {
        SaveFolder() { SetApplicationPath(Path()); }
        ~SaveFolder() { SetApplicationPath(""); }
    } saves;
    TestClock clock{100000};
    RecordingServices& services = RecordingServices::InstallNew();
    ScriptedHost host;
    mutable tralo::TrackingManager tracking{"1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION};
    std::unique_ptr<World> world;
    std::unique_ptr<Player> player;
    Inventory* inventory = nullptr;
};

// A backend that only counts the item-list requests it is asked for.
struct CountingBackend : AndroidBillingBackend {
    int32_t* requests;
    explicit CountingBackend(int32_t* requests) : requests(requests) {}
    void RequestItemList(ListHandler, ErrorHandler) override { ++*requests; }
};

class CountingStoreTest : public StoreTest {
protected:
    CountingStoreTest() {
        InAppPurchaseMgr::SetBackendFactory(
            [this] { return std::make_unique<CountingBackend>(&requests); });
    }
    ~CountingStoreTest() override { InAppPurchaseMgr::SetBackendFactory(nullptr); }
    int32_t requests = 0;
};
