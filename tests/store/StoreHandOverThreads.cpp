// The host's billing threads report pages and purchase results while the game thread's poll
// applies and delivers them.
#include "tests/store/StoreTestBed.h"

#include <atomic>
#include <thread>

class StoreHandOverThreads : public StoreTest {};

TEST_F(StoreHandOverThreads, HostThreadsFeedTheGameThreadsPoll) {
    constexpr int HostThreads = 3;
    constexpr int ResultsPerThread = 300;
    constexpr int Walks = 20;
    MakeWorld();
    IAPCatalogue catalogue(saves.Path());
    host.answers = false;
    catalogue.RefreshPrices(); // "star" is awaited
    ConsumableList list;
    list["6229"] = {"Coins", "", "%sUSD", 0.99f, 0.0f, 1};
    StoreHandOver::Get().PushItemList(list);

    std::atomic<int> running{HostThreads + 1};
    std::vector<std::thread> threads;
    for (int t = 0; t < HostThreads; ++t)
        threads.emplace_back([t, &running] {
            for (int i = 0; i < ResultsPerThread; ++i)
                OnHostPurchaseResult("6229", PurchaseResult::Succeeded,
                                     std::to_string(t) + "-" + std::to_string(i));
            --running;
        });
    threads.emplace_back([&running] {
        for (int page = 0; page < Walks * 10; ++page) OnHostItemPage(0);
        --running;
    });
    while (running.load() > 0) catalogue.OnItemListReceived();
    for (std::thread& thread : threads) thread.join();
    catalogue.OnItemListReceived();

    // Each walk's empty list replaced the one before, and a result for a product no list
    // holds waits for one that does.
    StoreHandOver::Get().PushItemList(list);
    catalogue.OnItemListReceived();
    EXPECT_EQ(inventory->GetCoins(), HostThreads * ResultsPerThread);
    EXPECT_EQ(host.confirmations.size(), size_t(HostThreads * ResultsPerThread));
    EXPECT_EQ(host.categories.size(), size_t(Walks * 9 + 1));
}
