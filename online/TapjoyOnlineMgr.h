#pragma once
// The offer-wall client: asks the offer-wall server for awarded items when a check was requested
// and reports awards to the game. Created on first use.
#include "engine/core/LazyInstance.h"

class TapjoyOnlineMgr {
public:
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

    bool checkRequested = false;
    int checkCount = 0;
};

// Updates the client when it exists.
void UpdateTapjoy();

class TapjoyOnlineFacade {
public:
    // Logs "TapjoyOnlineFacade::AlertAward %d" under "TAPJOY"; a positive amount is credited.
    static void AlertAward(int amount);
};
