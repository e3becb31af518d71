#pragma once
// The offer-wall client: asks the platform's offer-wall script which rewards wait for this
// device, clears the ones received and, once the script confirms the clearing, grants the stars
// as cash. Created on first use, with the facade that carries its requests.
#include "engine/core/LazyInstance.h"
#include "online/offerwall/TapjoyItem.h"
#include "online/offerwall/TapjoyOnlineFacade.h"

#include <cstdint>
#include <string>
#include <vector>

class TapjoyOnlineMgr {
public:
    static constexpr int32_t StateIdle = 0;
    static constexpr int32_t StateCheckRequested = 1;
    static constexpr int32_t StateReplyRead = 2;
    static constexpr int32_t StateClearSent = 3;

    // Where awards are credited: the game installs its handler when it is made. Null, the
    // default, drops them.
    using AwardHandler = void (*)(int32_t amount);
    static void SetAwardHandler(AwardHandler handler);
    // Hands a positive amount to the installed handler.
    static void CreditAward(int32_t amount);

    TapjoyOnlineMgr();
    virtual ~TapjoyOnlineMgr() = default;
    TapjoyOnlineMgr(const TapjoyOnlineMgr&) = delete;
    TapjoyOnlineMgr& operator=(const TapjoyOnlineMgr&) = delete;

    static TapjoyOnlineMgr* GetInstance() { return instance.Get(); }
    // The instance when one was created, else null.
    static TapjoyOnlineMgr* PeekInstance() { return instance.Peek(); }
    // Also ends the facade.
    static void DestroyInstance();

    // Sends the retrieve query at once; while a clear is out or being judged, once that ends,
    // so that cleared items are still granted.
    void RequestCheck();
    // Step 2 of the connection: reads the stored reply and sends the clear query.
    void UpdateRetriveItems();
    // Step 4: grants the items when the script confirmed the clearing.
    void UpdateClearItems();

    bool IsCheckRequested() const { return state == StateCheckRequested || checkDeferred; }
    int32_t GetState() const { return state; }
    const std::vector<TapjoyItem>& GetItems() const { return items; }
    const std::string& GetClearList() const { return clearList; }

private:
    friend class LazyInstance<TapjoyOnlineMgr>;
    static LazyInstance<TapjoyOnlineMgr> instance;
    static AwardHandler awardHandler;

    void StartCheck();
    void ClearReceivedItems();
    void AwardItems();

    std::vector<TapjoyItem> items;
    int32_t state = StateIdle;
    bool checkDeferred = false;
    std::string clearList;
};
