#pragma once
// The requests the Android billing backend sends to the host's billing class. The billing
// bridge is the real one; tests may install a scripted host.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One value the host returned, copied into a buffer of a given size: cut (on a character
// boundary) when it did not fit with its terminating zero.
struct HostText {
    std::string text;
    bool cut = false;
};

class BillingHost {
public:
    virtual ~BillingHost() = default;
    virtual void RequestCategory(const char* category) = 0;
    virtual int32_t GetItemCount() = 0;
    // One value per item index of the page the host has ready.
    virtual std::vector<HostText> GetItemField(const char* field, size_t bufferSize) = 0;
    virtual std::vector<HostText> GetItemIds(size_t bufferSize) = 0;
    virtual std::vector<HostText> QueryItemField(const char* field, size_t bufferSize) = 0;
    virtual void RequestPurchase(const char* productId, uint64_t number, const char* extra) = 0;
    virtual void ConfirmPurchase(const char* notification) = 0;
};

// The installed host, or the billing bridge.
BillingHost& GetBillingHost();
// Null goes back to the bridge; the caller keeps the object alive while installed.
void SetBillingHost(BillingHost* host);
