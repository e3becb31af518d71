#include "store/AndroidBillingBackend.h"

#include <mutex>

namespace {
std::mutex lock;
std::vector<std::string> restored;
} // namespace

void AddRestoredTransaction(const char* productId) {
    if (!productId) return;
    std::lock_guard<std::mutex> hold(lock);
    restored.emplace_back(productId);
}

void ClearRestoredTransactions() {
    std::lock_guard<std::mutex> hold(lock);
    restored.clear();
}

std::vector<std::string> GetRestoredTransactions() {
    std::lock_guard<std::mutex> hold(lock);
    return restored;
}
