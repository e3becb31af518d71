// The placeholder networks 4, 7 and 8 refuse every request with their reports.
#include "social/front/SNSParams.h"
#include "social/networks/GameCenterSNSWrapper.h"
#include "social/networks/Network7SNSWrapper.h"
#include "social/networks/Network8SNSWrapper.h"

#include <gtest/gtest.h>

namespace {
const char* NotMarkedMessage =
    "ERROR: You didn't mark SNS CLIENT_SNS_GAME_CENTER in snsconfig.xml as "
    "being supported or Device/OS Firmware doesn't currently support it!\n";

std::string Served(SNSWrapperBase& wrapper, int32_t network, int32_t type, bool isHtml = false) {
    SNSRequest request;
    request.network = network;
    request.type = type;
    request.status = SNS_STATUS_IN_PROGRESS;
    if (type == SNS_REQUEST_TYPE_SEND_MESSAGE) {
        writeParamCount(&request, 4);
        writeParamString(&request, "subject");
        writeParamStringList(&request, {"to"});
        writeParamString(&request, "body");
        writeParamBool(&request, isHtml);
    }
    (wrapper.*SNSHandlerOf(type))(&request);
    EXPECT_EQ(request.status, SNS_STATUS_FAILED);
    EXPECT_EQ(request.resultKind, SNS_RESULT_STRING);
    return request.stringResult;
}
} // namespace

TEST(PlaceholderSNSWrappers, GameCenterRefusesAsNotMarkedOrNotSupported) {
    GameCenterSNSWrapper wrapper;
    for (int32_t type : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18})
        EXPECT_EQ(Served(wrapper, 4, type), NotMarkedMessage) << type;
    EXPECT_EQ(Served(wrapper, 4, SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG),
              "ERROR: CLIENT_SNS_GAME_CENTER does not support request or it hasn't been "
              "implemented yet: SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG!\n");
    const std::string notSupported = "ERROR: CLIENT_SNS_GAME_CENTER does not support request or "
                                     "it hasn't been implemented yet: !\n";
    for (int32_t type : {17, 19, 20, 21, 22}) EXPECT_EQ(Served(wrapper, 4, type), notSupported);
    EXPECT_FALSE(wrapper.isLoggedIn());
}

TEST(PlaceholderSNSWrappers, Networks7And8RefuseEverything) {
    Network7SNSWrapper seven;
    Network8SNSWrapper eight;
    for (SNSWrapperBase* wrapper :
         {static_cast<SNSWrapperBase*>(&seven), static_cast<SNSWrapperBase*>(&eight)}) {
        EXPECT_EQ(Served(*wrapper, 7, SNS_REQUEST_TYPE_UID),
                  "ERROR:  does not support request or it hasn't been implemented yet: "
                  "SNS_REQUEST_TYPE_UID!\n");
        for (int32_t type = 2; type < SNSRequestTypeCount; ++type)
            if (type != SNS_REQUEST_TYPE_INIT) Served(*wrapper, 7, type);
        EXPECT_TRUE(wrapper->isLoggedIn());
    }
    const std::string notSupported =
        "ERROR:  does not support request or it hasn't been implemented yet: !\n";
    EXPECT_EQ(Served(seven, 7, SNS_REQUEST_TYPE_SEND_MESSAGE, true), notSupported);
    EXPECT_EQ(Served(eight, 8, SNS_REQUEST_TYPE_SEND_MESSAGE, false), notSupported);
    EXPECT_EQ(Served(eight, 8, SNS_REQUEST_TYPE_SEND_MESSAGE, true),
              "ERROR:  SNS doesn't support the isHtml flag for request: !\n");
}
