/*
 * The mutex is held just long enough to move elements in or swap a whole queue out, so the taker
 * works through its batch without blocking the pushing threads.
 */
#include "store/StoreHandOver.h"

#include <iterator>
#include <utility>

StoreHandOver& StoreHandOver::Get() {
    static StoreHandOver handOver;
    return handOver;
}

void StoreHandOver::PushItemList(ConsumableList list) {
    std::lock_guard<std::mutex> hold(lock);
    lists.push_back(std::move(list));
}

void StoreHandOver::PushResult(PurchaseResult result) {
    std::lock_guard<std::mutex> hold(lock);
    results.push_back(std::move(result));
}

std::vector<ConsumableList> StoreHandOver::TakeItemLists() {
    std::lock_guard<std::mutex> hold(lock);
    // The exchange leaves an empty vector behind, so each list is handed out once.
    return std::exchange(lists, {});
}

std::vector<PurchaseResult> StoreHandOver::TakeResults() {
    std::lock_guard<std::mutex> hold(lock);
    return std::exchange(results, {});
}

void StoreHandOver::PutBackResults(std::vector<PurchaseResult> earlier) {
    if (earlier.empty()) return;
    std::lock_guard<std::mutex> hold(lock);
    // If A and B are put back after C arrived, the queue becomes A, B, C.
    earlier.insert(earlier.end(), std::make_move_iterator(results.begin()),
                   std::make_move_iterator(results.end()));
    results = std::move(earlier);
}

void StoreHandOver::Clear() {
    std::lock_guard<std::mutex> hold(lock);
    lists.clear();
    results.clear();
}
