#pragma once
// The purchase manager's store backend: what depends on the platform's store. The manager owns
// its one backend.
#include "store/ConsumableItem.h"

#include <cstdint>
#include <functional>
#include <string>

class BillingBackend {
public:
    using PurchaseHandler = std::function<void(const std::string& productId, const std::string&)>;
    using ListHandler = std::function<void(ConsumableList& list)>;
    using ErrorHandler = std::function<void(const std::string& error)>;

    virtual ~BillingBackend() = default;

    virtual void ResetState() = 0;
    virtual int32_t GetState() const = 0;
    virtual int32_t GetError() const = 0;
    virtual void ClearStatus() = 0;
    virtual void SetState(int32_t value) = 0;
    virtual void SetPurchaseCompletedHandler(PurchaseHandler handler) = 0;
    virtual void SetPurchaseFailedHandler(PurchaseHandler handler) = 0;
    virtual void RequestProductDetails(ConsumableList& list, ListHandler succeeded,
                                       ErrorHandler failed) = 0;
    // Asks the store for its item list; it arrives later through the manager.
    virtual void RequestItemList(ListHandler succeeded, ErrorHandler failed) = 0;
    virtual void Buy(const char* productId) = 0;
    // The purchase of that notification was delivered.
    virtual void ConfirmPurchase(const std::string& notification) = 0;
    virtual bool IsAvailable() const = 0;
    virtual int32_t GetRequestError() const = 0;
};
