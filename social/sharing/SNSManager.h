#pragma once
// The game's side of the social networks: polls the request front once per logic step, turns
// the finished requests the game waits for into game events, and runs the game's shares: a
// queue of wall posts whose texts may hold a placeholder for the player's name, which it logs
// in for, fetches, fills in and posts.
#include "engine/core/InstanceHolder.h"
#include "social/sharing/SNSDataCache.h"
#include "social/sharing/SNSResultEvents.h"
#include "social/sharing/ShareRequest.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class SNSManager : public InstanceHolder<SNSManager> {
public:
    SNSManager() = default;
    virtual ~SNSManager();

    // The game's event manager and how results reach it; until set, results raise no event.
    void SetEventManager(EventManager* manager, SNSResultDispatch dispatchResult) {
        events = manager;
        dispatch = dispatchResult;
    }
    void SetPlaceholder(const std::string& text, int32_t key) { placeholders[key] = text; }
    // The placeholder of the key, empty when none is registered.
    std::string GetPlaceholder(int32_t key) const;

    // One poll of the front, stepMs long.
    void Update(uint32_t stepMs = NominalStepMs);
    void StartSharing(int32_t network, const std::string& text1, const std::string& text2,
                      const std::string& text3, const std::string& text4, const std::string& text5);
    // Online and logged in to the network: the stand-in answers while one is set (until the
    // network wrappers report their own logins), else the front.
    bool IsLoggedIn(int32_t network);
    void SetLoggedInStandIn(std::function<bool(int32_t)> standIn) {
        loggedInStandIn = std::move(standIn);
    }
    bool Login(int32_t network);
    bool Logout(int32_t network);
    std::shared_ptr<game::sns::SNSDataCache> GetDataCache(int32_t network);
    size_t GetShareCount() const { return shares.size(); }

private:
    static constexpr uint32_t NominalStepMs = 40;

    void OnFailed(int32_t network, int32_t type);
    void OnDone(int32_t network, int32_t type);
    void ProcessShare(ShareRequest& share);
    void FillPlaceholder(ShareRequest& share, size_t text);
    void ReplaceText(ShareRequest& share, int32_t key, const std::string& placeholder,
                     const std::string& value);
    bool RequestPendingData(ShareRequest& share);
    void PostShare(ShareRequest& share);
    void NextShare();
    void Dispatch(int32_t eventId, bool success);

    std::deque<ShareRequest> shares;
    std::map<int32_t, std::shared_ptr<game::sns::SNSDataCache>> caches;
    std::map<int32_t, std::string> placeholders;
    EventManager* events = nullptr;
    SNSResultDispatch dispatch = nullptr;
    std::function<bool(int32_t)> loggedInStandIn;
};

// True when no social-network request is current, or the current one is a post to the wall of
// the platform's own service; otherwise the game states and touches wait.
bool SnsAllowsGameUpdate();
