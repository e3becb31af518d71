// "snsconfig.xml": the networks per platform, the Facebook application id and the fallback
// without a file.
#include "social/front/SNSConfig.h"
#include "engine/core/XmlDocument.h"
#include "platform/AndroidLog.h"
#include "social/front/SNSSettings.h"
#include "social/front/SNSTypes.h"
#include "tests/support/SNSHostRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// Runs the configuration loader on documents written to a temporary folder and checks its three
// effects: the network sets per platform, the application ids passed to the host, and the log
// lines. The host recorder is built on that folder before each load, which is how the loader finds
// the file. The network sets are shared state that outlives a load, so tests seed them first to
// tell replacing from adding.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(SNSFixture(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The KESTRIN lines logged since the last clear.
std::vector<std::string> KestrinLines() {
    std::vector<std::string> lines;
    for (const AndroidLogLine& line : AndroidLogCapture())
        if (line.tag == "KESTRIN") lines.push_back(line.text);
    return lines;
}

using Networks = std::set<int32_t>;
} // namespace

TEST(SNSConfig, SamplesGiveTheirNetworksAndApplicationIds) {
    struct Case {
        const char* fixture;
        bool result;
        Networks android, iphone, win32;
        std::vector<std::string> appIds;
    };
    // A true result means the document was accepted, not that it named a network: the sample
    // without a root succeeds with empty sets, while the empty file fails. Two application ids in
    // one document both reach the host, in order.
    const Case cases[] = {
        {"snsconfig_facebook_qvlive.xml", true, {3, 5}, {}, {2}, {"setAppId:111122223333"}},
        {"snsconfig_iphone.xml", true, {}, {3}, {}, {}},
        {"snsconfig_lowercase.xml", true, {}, {}, {}, {}},
        {"snsconfig_twitter_other_tag.xml", true, {2, 6}, {}, {}, {}},
        {"snsconfig_two_app_ids.xml",
         true,
         {3},
         {},
         {},
         {"setAppId:111122223333", "setAppId:444455556666"}},
        {"snsconfig_no_root.xml", true, {}, {}, {}, {}},
        {"snsconfig_empty.xml", false, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new folder and recorder for each case keep one sample's file and host calls out of the
        // next.
        TempDir folder;
        folder.Write("snsconfig.xml", ReadFixture(c.fixture));
        SNSHostRecorder host(folder.Path());
        SNSConfig()[SNS_PLATFORM_ANDROID] = {6}; // a load replaces what was there
        EXPECT_EQ(LoadSNSConfig(), c.result) << c.fixture;
        // This holds for the failing sample as well: the seeded 6 is gone even when the load
        // returns false.
        EXPECT_EQ(SNSConfig()[SNS_PLATFORM_ANDROID], c.android) << c.fixture;
        EXPECT_EQ(SNSConfig()[SNS_PLATFORM_IPHONE], c.iphone) << c.fixture;
        EXPECT_EQ(SNSConfig()[SNS_PLATFORM_WIN32], c.win32) << c.fixture;
        EXPECT_EQ(SNSHostRecorder::CallsStartingWith("setAppId"), c.appIds) << c.fixture;
    }
}

TEST(SNSConfig, AMissingFileAddsFacebookWithTheBuiltInId) {
    TempDir folder;
    SNSHostRecorder host(folder.Path());
    SNSConfig()[SNS_PLATFORM_ANDROID] = {2};
    AndroidLogClearCapture();
    EXPECT_TRUE(LoadSNSConfig());
    // Unlike a loaded document, the fallback keeps what was there: Facebook, 3, joins the seeded
    // 2. The load also counts as a success.
    EXPECT_EQ(SNSConfig()[SNS_PLATFORM_ANDROID], (Networks{2, 3}));
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("setAppId"),
              std::vector<std::string>{std::string("setAppId:") + DefaultFacebookAppId});
    const std::vector<std::string> expected = {
        "Loading SNS Config", "Opening file " + folder.File("snsconfig.xml"),
        "Loading SNS Config: Couldn't open file", "Set App Id"};
    EXPECT_EQ(KestrinLines(), expected);
}

TEST(SNSConfig, ParsedAndRefusedDocumentsLogTheirOutcome) {
    TempDir folder;
    SNSHostRecorder host(folder.Path());
    folder.Write("snsconfig.xml", ReadFixture("snsconfig_facebook_qvlive.xml"));
    AndroidLogClearCapture();
    LoadSNSConfig();
    std::vector<std::string> lines = KestrinLines();
    // Stops the test here if a line is missing, since the checks below index into the list.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Loading SNS Config: Document parsed correctly");
    EXPECT_EQ(lines[3], "Loading SNS Config: Document parsed correctly returning");

    // Nesting past the XML helper's limit is refused before the parser sees it.
    std::string deep = "<snsconfig><android>";
    for (size_t i = 0; i < XmlDocument::MaxDepth * 4; ++i) deep += "<a>";
    folder.Write("snsconfig.xml", deep);
    AndroidLogClearCapture();
    EXPECT_FALSE(LoadSNSConfig());
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "Loading SNS Config: Error parsing document"));
    // The first load in this test filled the Android set, so an empty set shows that a refused
    // document clears the earlier networks instead of leaving them in force.
    EXPECT_TRUE(SNSConfig()[SNS_PLATFORM_ANDROID].empty());
}
