// The names messages print and the shared failure reports of the wrappers.
#include "social/front/SNSNames.h"
#include "social/front/SNSWrapperBase.h"

#include <gtest/gtest.h>

#include <string>

// Pins the exact text that requests and networks print, and the failure reports built from it. A
// report takes a request, reads its network and type, and turns it into a failed request carrying
// a string result. Names missing from the tables print as empty text, which is why some expected
// messages have gaps. The last test covers copying a request with its containers and byte buffer.
TEST(SNSNames, TablesPrintTheirEntriesAndNothingOutside) {
    EXPECT_STREQ(SNSRequestTypeName(SNS_REQUEST_TYPE_NONE), "Request Queue Empty");
    EXPECT_STREQ(SNSRequestTypeName(SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG),
                 "SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG");
    // The string comparison fails on a null pointer, so values without a name must return an empty
    // string. That lets messages be built from them without a check.
    for (int32_t type : {15, 17, 18, 19, 20, 21, 22, -1, 23})
        EXPECT_STREQ(SNSRequestTypeName(type), "");
    for (int32_t network : {0, 1, 2, 7, 8, -1, 9}) EXPECT_STREQ(SNSNetworkName(network), "");
    EXPECT_STREQ(SNSNetworkName(CLIENT_SNS_FACEBOOK), "CLIENT_SNS_FACEBOOK");
    EXPECT_STREQ(SNSNetworkName(CLIENT_SNS_TWITTER), "CLIENT_SNS_TWITTER");
}

TEST(SNSReports, FailWithTheWholeMessageAndTouchNothingElse) {
    struct Case {
        // A plain function pointer can hold these reports because they are static: each works from
        // the request alone, with no wrapper object.
        void (*report)(SNSRequest*);
        int32_t network, type;
        const char* message;
    };
    // Unnamed values leave visible gaps that belong to the expected text. Network 7 gives two
    // spaces after "ERROR:", and the message and leaderboard types leave nothing between the colon
    // and the exclamation mark.
    const Case cases[] = {
        {&SNSWrapperBase::reportNotMarkedSupported, CLIENT_SNS_GAME_CENTER, SNS_REQUEST_TYPE_LOGIN,
         "ERROR: You didn't mark SNS CLIENT_SNS_GAME_CENTER in snsconfig.xml as being supported "
         "or Device/OS Firmware doesn't currently support it!\n"},
        {&SNSWrapperBase::reportRequestNotSupported, CLIENT_SNS_FACEBOOK,
         SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG,
         "ERROR: CLIENT_SNS_FACEBOOK does not support request or it hasn't been implemented "
         "yet: SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG!\n"},
        {&SNSWrapperBase::reportRequestNotSupported, CLIENT_SNS_NETWORK_7, SNS_REQUEST_TYPE_UID,
         "ERROR:  does not support request or it hasn't been implemented yet: "
         "SNS_REQUEST_TYPE_UID!\n"},
        {&SNSWrapperBase::reportIsHtmlNotSupported, CLIENT_SNS_NETWORK_8,
         SNS_REQUEST_TYPE_SEND_MESSAGE,
         "ERROR:  SNS doesn't support the isHtml flag for request: !\n"},
        {&SNSWrapperBase::reportParamConversionFailed, CLIENT_SNS_QVLIVE,
         SNS_REQUEST_TYPE_LEADERBOARD,
         "ERROR: CLIENT_SNS_QVLIVE SNS parameter conversion from string to Int failed for "
         "request : !\n"},
        {&SNSWrapperBase::reportNotLoggedIn, CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_UID,
         "ERROR: User is not logged into CLIENT_SNS_FACEBOOK SNS so they can't make request : "
         "SNS_REQUEST_TYPE_UID!\n"},
    };
    for (const Case& c : cases) {
        SNSRequest request;
        request.network = c.network;
        request.type = c.type;
        // The request starts with another result kind, an old text and a filled list, so the
        // checks can tell which fields a report overwrites and which it leaves.
        request.resultKind = SNS_RESULT_NAMES;
        request.stringResult = "earlier text";
        request.stringListResult = {"kept"};
        c.report(&request);
        EXPECT_EQ(request.stringResult, c.message);
        EXPECT_EQ(request.status, SNS_STATUS_FAILED);
        // The kind must change along with the text, or the request would still announce a list of
        // names while holding an error message.
        EXPECT_EQ(request.resultKind, SNS_RESULT_STRING);
        EXPECT_EQ(request.stringListResult, std::list<std::string>{"kept"});
    }
    // The lengths include the final newline. The Facebook wrapper's test checks its refused wall
    // post by the second length, 133, alone, so a reworded message has to be changed in both
    // places.
    EXPECT_EQ(std::string(cases[0].message).size(), 138u);
    EXPECT_EQ(std::string(cases[1].message).size(), 133u);
}

TEST(SNSRequest, CopiesAreIndependent) {
    SNSRequest request;
    request.stringListResult = {"a", "b"};
    request.userDataResult["1"].fields.emplace("id", "1");
    const uint8_t byte = 7;
    request.bytesResult.Write(&byte, 1);
    SNSRequest copy = request;
    copy.stringListResult.clear();
    copy.userDataResult.clear();
    EXPECT_EQ(request.stringListResult.size(), 2u);
    EXPECT_EQ(request.userDataResult.size(), 1u);
    // Different addresses prove that the copy has its own block; equal contents alone would also
    // hold if both requests shared one.
    EXPECT_NE(copy.bytesResult.GetData(), request.bytesResult.GetData());
    EXPECT_EQ(copy.bytesResult.GetData()[0], 7);
}
