#pragma once
// The offer-wall client: asks the offer-wall server for awarded items when a check was requested
// and reports awards to the game. Created on first use.
#include "engine/core/LazyInstance.h"

#include <cstdint>

class TapjoyOnlineMgr {
public:
    // Where awards are credited: the game installs its handler when it is made. Null, the
    // default, drops them.
    using AwardHandler = void (*)(int32_t amount);
    static void SetAwardHandler(AwardHandler handler);
    // Hands a positive amount to the installed handler.
    static void CreditAward(int32_t amount);

    TapjoyOnlineMgr() = default;
    TapjoyOnlineMgr(const TapjoyOnlineMgr&) = delete;
    TapjoyOnlineMgr& operator=(const TapjoyOnlineMgr&) = delete;

    static TapjoyOnlineMgr* GetInstance() { return instance.Get(); }
    // The instance when one was created, else null.
    static TapjoyOnlineMgr* PeekInstance() { return instance.Peek(); }
    static void DestroyInstance() { instance.Destroy(); }

    // The next update asks the server for awarded items.
    void RequestCheck() { checkRequested = true; }
    void Update();

    bool IsCheckRequested() const { return checkRequested; }
    int GetCheckCount() const { return checkCount; }

private:
    friend class LazyInstance<TapjoyOnlineMgr>;
    static LazyInstance<TapjoyOnlineMgr> instance;
    static AwardHandler awardHandler;

    bool checkRequested = false;
    int checkCount = 0;
};

// Updates the client when it exists.
void UpdateTapjoy();

class TapjoyOnlineFacade {
public:
    // Logs "TapjoyOnlineFacade::AlertAward %d" under "TAPJOY"; a positive amount is credited
    // through the manager's award handler.
    static void AlertAward(int amount);
};
