#pragma once
// Between the offer-wall manager and its connection: keeps the last reply, fills and forwards
// the two queries, and hands granted stars to the game. One facade per process, made by the
// manager; the global forwarders do nothing while there is none.
#include "online/offerwall/TapjoyLinkGrabber.h"

#include <cstdint>
#include <optional>
#include <string>

class TapjoyOnlineFacade {
public:
    TapjoyOnlineFacade();

    void RetrieveItems();
    void ClearItems(const std::string& ids);
    // Logs "TapjoyOnlineFacade::AlertAward %d" under "TAPJOY"; positive stars are credited
    // through the manager's award handler. The other amounts grant nothing.
    static void AlertAward(int32_t stars, int32_t credits, int32_t xp, int32_t reserved);
    void FinishLoading(const char* reply);
    void Update() { linkGrabber.Update(); }

    const std::optional<std::string>& GetReply() const { return reply; }
    const TapjoyLinkGrabber& GetLinkGrabber() const { return linkGrabber; }

private:
    // The query with the game and device ids filled, and the form logged without the device.
    void SendQuery(const std::string& filled, bool clear);

    TapjoyLinkGrabber linkGrabber;
    std::optional<std::string> reply;
};

void CreateTapjoyFacade();
void DestroyTapjoyFacade();
TapjoyOnlineFacade* GetTapjoyFacade();
void TapjoyRetrieveItems();
void TapjoyClearItems(const std::string& ids);
// None without a facade or a stored reply.
const std::optional<std::string>* GetTapjoyReply();
void TapjoyAlertAward(int32_t stars, int32_t credits, int32_t xp, int32_t reserved);
// One step of the connection; called at the start of every logic step.
void UpdateTapjoy();
