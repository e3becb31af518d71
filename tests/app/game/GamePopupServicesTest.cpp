// The popup's game services hand the portal's login results, game event 202, to the listener.
#include "app/game/GamePopupServices.h"

#include "app/game/SNSRequestResultGameEvent.h"
#include "engine/core/EventManager.h"
#include "social/sharing/SNSResultEvents.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GamePopupServices, LoginResultsReachTheListenerAndOtherResultsDoNot) {
    EventManager events;
    GamePopupServices services;
    std::vector<bool> heard;
    services.ListenForLoginResult([&](bool success) { heard.push_back(success); });
    game::sns::DispatchSNSResult(events, SNSQVLiveLoginResultEvent, true);
    // The post result also carries true, so if it leaked through the list would read true, true,
    // false. The two login results differ, which lets one comparison check the values, their order
    // and their number.
    game::sns::DispatchSNSResult(events, SNSQVLivePostResultEvent, true);
    game::sns::DispatchSNSResult(events, SNSQVLiveLoginResultEvent, false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}
