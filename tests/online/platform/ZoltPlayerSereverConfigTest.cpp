/*
 * Checks how the server configuration is downloaded, stored, saved to a file and loaded back. The
 * values sit in static members shared by every Config object, so tests that use several objects
 * call Reset between them. A download passes through the bed's server to the observer; a complete
 * reply fills the store and is written to the saved file. When the service cannot be reached, that
 * file is the fallback. The remaining tests cover version and date arithmetic, incomplete replies
 * and refused requests.
 */
#include "online/ZoltPlayerSereverConfig.h"
#include "platform/AndroidLog.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Config = ZoltPlayerSereverConfig;
constexpr uint32_t Pgi = 7;
// Holds the address, type and version number that a configuration needs to count as complete.
constexpr const char* CompleteReply =
    "f|1|r|s|ZoltnetURL|http://zn.example/zn.php|type|2|ZNPHPVerNo|3|configured|1|";

class ZoltPlayerSereverConfigTest : public ::testing::Test {
protected:
    void SetUp() override { bed.WriteConfigFile(); }

    // Downloads with the given reply; the outcome the observer heard.
    PlatformOutcome Download(Config& config, const std::string& reply) {
        config.RegisterObserver(&bed.observer);
        bed.server.Queue(PlatformTestBed::Answer(reply));
        // Preset to a value that is not expected back, so the check below shows that the call set
        // it.
        int status = 99;
        EXPECT_EQ(config.SendGetServerConfig(status), 1);
        EXPECT_EQ(status, Config::StatusSent);
        EXPECT_TRUE(bed.RunToOutcome(config));
        // Calling back() on an empty list would be undefined, so a missing outcome is turned into
        // a network error that the caller's checks reject.
        return bed.observer.outcomes.empty() ? Outcome(PlatformOutcome::NetworkError)
                                             : bed.observer.outcomes.back();
    }

    // A missing file reads as an empty string, which the tests of failed downloads rely on. Binary
    // mode keeps the CR LF line ends visible.
    std::string SavedFile() const {
        std::ifstream in(bed.folder.Dir().File(Config::SavedFileName), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PlatformTestBed bed;
};

TEST(ZoltPlayerSereverConfigVersionTest, VersionTextsAsIntegers) {
    struct Case {
        const char* text;
        int accepted;
        int value;
    };
    // The value is major * 1000000 + minor * 10000 + patch * 100 plus the letter, with a as 1:
    // 1.2.10b gives 1000000 + 20000 + 1000 + 2. A capital A counts as -31, its distance from a
    // plus one, hence 1020269. A part of 100 would spill into the next one and is refused.
    const std::vector<Case> cases = {
        {"1.0.3", 1, 1000300},
        {"1.2.10b", 1, 1021002},
        {"10.20.30a", 1, 10203001},
        {"1.2.3A", 1, 1020269},
        {"1.2", 0, -5},
        {"1.2.3ab", 0, -5},
        {"100.0.0", 0, -5},
        {"1.a.3", 0, -5},
        {"1.2.", 0, -5},
        {"1.2.3.", 0, -5},
        {"", 0, -5},
    };
    for (const Case& c : cases) {
        int value = -5;
        EXPECT_EQ(Config::VerNumber2Int(value, c.text), c.accepted) << c.text;
        // A refused text leaves the caller's value alone, so the -5 set before the call remains.
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ZoltPlayerSereverConfigDateTest, OutOfDateAfterTheDays) {
    struct Case {
        GameDate saved;
        GameDate current;
        bool outOfDate;
    };
    // With a limit of 7, eight days are too old and exactly seven are not. A change of year counts
    // as out of date even when few days have passed, as from 125-360 to 126-0. A saved date in a
    // later year than the current one is not out of date.
    const std::vector<Case> cases = {
        {{126, 10}, {126, 18}, true},
        {{126, 11}, {126, 18}, false},
        {{125, 360}, {126, 0}, true},
        {{127, 0}, {126, 300}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Config::IsOutOfDate(c.saved, c.current, 7), c.outOfDate)
            << c.saved.year << "-" << c.saved.day;
}

TEST_F(ZoltPlayerSereverConfigTest, DownloadCompletesTheStoreAndSavesIt) {
    Config config("1.0.3", Pgi);
    PlatformOutcome got = Download(config, CompleteReply);
    EXPECT_EQ(got.kind, PlatformOutcome::Success);
    EXPECT_EQ(got.functionId, Config::GetServerConfigFunction);
    EXPECT_TRUE(Config::m_isConfigured);
    EXPECT_TRUE(Config::s_isLoadConfig);
    EXPECT_STREQ(Config::GetZoltnetURL(), "http://zn.example/zn.php");
    EXPECT_STREQ(Config::GetwebURLType(), "2");
    EXPECT_STREQ(Config::GetPhpVer(), "3");
    // The configured pair sets the flag checked above and is not kept as a value.
    EXPECT_EQ(Config::s_urlMap.count("configured"), 0u);

    std::vector<std::string> requests = bed.server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    std::string target = "GET http://" + bed.server.HostSetting() + "/ope/ServerConfig.php?b=";
    EXPECT_EQ(requests[0].rfind(target, 0), 0u) << requests[0];
    EXPECT_EQ(requests[0].find("&v="), std::string::npos) << requests[0];
    // The fields travel encoded in the b parameter; decoded, they are the function, the PGI and
    // the game version.
    EXPECT_EQ(PlatformTestBed::DecodedRequest(requests[0]), "f|1|i|7|v|1.0.3|");

    const GameDate& today = config.GetCurrentDate();
    // Three head lines come first, then the stored pairs in descending byte order: type,
    // ZoltnetURL, ZNPHPVerNo. Lowercase sorts above uppercase, and o above N.
    std::string expected =
        "GameVer: 1.0.3\r\nPGI: 7\r\nDate: " + std::to_string(today.year) + "-" +
        std::to_string(today.day) +
        "\r\ntype: 2\r\nZoltnetURL: http://zn.example/zn.php\r\nZNPHPVerNo: 3\r\n";
    EXPECT_EQ(SavedFile(), expected);

    // Loaded now: no second request.
    int status = 99;
    // The call still returns 1, and only the status tells the caller that no outcome will follow.
    EXPECT_EQ(config.SendGetServerConfig(status), 1);
    EXPECT_EQ(status, Config::StatusLoaded);
}

TEST_F(ZoltPlayerSereverConfigTest, RepeatedKeysKeepTheirFirstValue) {
    Config config("1.0.3", Pgi);
    // The second type is ignored. The empty extra_data is a real value, so the pairs after it stay
    // aligned and min is still found.
    Download(config, std::string(CompleteReply) + "type|9|extra_data||min|1.0.0|");
    EXPECT_STREQ(Config::GetwebURLType(), "2");
    EXPECT_STREQ(Config::GetGameMinVersion(), "1.0.0");
    EXPECT_STREQ(Config::GetExtraData(), "");
}

TEST_F(ZoltPlayerSereverConfigTest, IncompleteRepliesFailWith40AndSaveNothing) {
    // In turn: no type, a scheme other than http, an address without a host, an address of 268
    // characters, and no pairs at all.
    const std::vector<std::string> replies = {
        "f|1|r|s|ZoltnetURL|http://zn.example/zn.php|ZNPHPVerNo|3|",
        "f|1|r|s|ZoltnetURL|ftp://zn.example/zn.php|type|2|ZNPHPVerNo|3|",
        "f|1|r|s|ZoltnetURL|http://|type|2|ZNPHPVerNo|3|",
        "f|1|r|s|ZoltnetURL|http://zn.example/" + std::string(250, 'p') + "|type|2|ZNPHPVerNo|3|",
        "f|1|r|s|",
    };
    for (const std::string& reply : replies) {
        // Without this, values merged from one reply would remain in the static store and could
        // complete the next.
        Config::Reset();
        Config config("1.0.3", Pgi);
        PlatformOutcome got = Download(config, reply);
        EXPECT_EQ(got.kind, PlatformOutcome::Failure) << reply;
        EXPECT_EQ(got.code, Config::IncompleteConfiguration) << reply;
        EXPECT_FALSE(Config::s_isLoadConfig) << reply;
        EXPECT_TRUE(SavedFile().empty()) << reply;
    }
}

TEST_F(ZoltPlayerSereverConfigTest, FailureCode101MergesItsPairs) {
    Config config("1.0.3", Pgi);
    PlatformOutcome got = Download(config, "f|1|r|e|101|latest|1.0.9|configured|1|");
    EXPECT_EQ(got.kind, PlatformOutcome::Failure);
    EXPECT_EQ(got.code, Config::FailureWithConfiguration);
    EXPECT_STREQ(Config::GetGameLatestVersion(), "1.0.9");
    // In a failure reply, configured is stored like an ordinary pair and does not set the flag.
    EXPECT_STREQ(Config::GetValue("configured"), "1");
    EXPECT_FALSE(Config::m_isConfigured);

    Config::Reset();
    Config other("1.0.3", Pgi);
    got = Download(other, "f|1|r|e|47|latest|1.0.9|");
    EXPECT_EQ(got.code, 47);
    // Only code 101 carries configuration; after code 47 the same pair is ignored.
    EXPECT_STREQ(Config::GetGameLatestVersion(), "");
}

TEST_F(ZoltPlayerSereverConfigTest, SavedFilesLoadBack) {
    struct Case {
        const char* name;
        std::string text;
        int loaded;
        const char* url;
    };
    const std::string longValue(400, 'v');
    // Loading succeeds only with address, type and version number present, but values read before
    // a shortfall stay in the store, as the address in the third and fourth cases shows. An empty
    // line ends the reading, so the type after it is never seen.
    const std::vector<Case> cases = {
        {"descending, CR LF",
         "GameVer: 1.0.3\r\nPGI: 7\r\nDate: 126-45\r\ntype: 2\r\nZoltnetURL: http://zn.example/"
         "a.php\r\nZNPHPVerNo: 3\r\n",
         1, "http://zn.example/a.php"},
        {"LF only", "Date: 126-45\nZoltnetURL: http://zn.example/a.php\ntype: 2\nZNPHPVerNo: 3\n",
         1, "http://zn.example/a.php"},
        {"without type", "Date: 126-45\r\nZoltnetURL: http://zn.example/a.php\r\nZNPHPVerNo: 3\r\n",
         0, "http://zn.example/a.php"},
        {"stops at an empty line",
         "Date: 126-45\r\nZoltnetURL: http://zn.example/a.php\r\n\r\ntype: 2\r\nZNPHPVerNo: 3\r\n",
         0, "http://zn.example/a.php"},
        {"long value", "Date: 126-45\r\nextra_data: " + longValue + "\r\n", 0, ""},
        {"truncated", "Date: 12", 0, ""},
    };
    for (const Case& c : cases) {
        Config::Reset();
        Config config("1.0.3", Pgi);
        // Written after the object exists, so the values come from the load call below and not
        // from the constructor.
        bed.folder.Dir().Write(Config::SavedFileName, c.text);
        EXPECT_EQ(config.loadConfigFromLocal(), c.loaded) << c.name;
        EXPECT_STREQ(Config::GetZoltnetURL(), c.url) << c.name;
        // The file's PGI line is not taken into the store, unlike GameVer.
        EXPECT_EQ(Config::s_urlMap.count("PGI"), 0u) << c.name;
        EXPECT_LE(std::string(Config::GetExtraData()).size(), 255u) << c.name;
    }
    // The last case has no GameVer line and the store was reset before it, so the key must be
    // absent.
    EXPECT_EQ(Config::s_urlMap.count("GameVer"), 0u);
    Config::Reset();
    Config config("1.0.3", Pgi);
    bed.folder.Dir().Write(Config::SavedFileName, cases[0].text);
    EXPECT_EQ(config.loadConfigFromLocal(), 1);
    EXPECT_STREQ(Config::GetValue("GameVer"), "1.0.3");
    // Date: 126-45 is split into year 126 and day 45.
    EXPECT_EQ(config.GetSavedDate().year, 126);
    EXPECT_EQ(config.GetSavedDate().day, 45);
}

TEST_F(ZoltPlayerSereverConfigTest, ADownloadReloadsFromItsSavedFile) {
    {
        Config config("1.0.3", Pgi);
        Download(config, CompleteReply);
    }
    std::map<std::string, std::string> downloaded = Config::s_urlMap;
    Config::Reset();
    Config config("1.0.3", Pgi);
    EXPECT_EQ(config.loadConfigFromLocal(), 1);
    // Loading stores the file's GameVer line, which a download does not put in the map. This is
    // the one difference between the two.
    downloaded["GameVer"] = "1.0.3";
    EXPECT_EQ(Config::s_urlMap, downloaded);
}

TEST_F(ZoltPlayerSereverConfigTest, ServiceDownFallsBackToTheSavedFile) {
    // Takes in the request and then resets the connection without an answer, so the client sees a
    // network failure.
    auto refuse = [](LoopbackConnection& c, LoopbackHttpServer& s) {
        s.Capture(c);
        c.Reset();
    };
    {
        // First without a saved file: there is nothing to fall back on, and the network error
        // reaches the observer.
        Config config("1.0.3", Pgi);
        config.RegisterObserver(&bed.observer);
        bed.server.Queue(refuse);
        int status = 0;
        config.SendGetServerConfig(status);
        ASSERT_TRUE(bed.RunToOutcome(config));
        EXPECT_EQ(bed.observer.outcomes.back().kind, PlatformOutcome::NetworkError);
    }
    bed.folder.Dir().Write(Config::SavedFileName,
                           "Date: 126-45\r\nZoltnetURL: http://zn.example/a.php\r\ntype: "
                           "2\r\nZNPHPVerNo: 3\r\n");
    // Both ways of failing, a reset connection and a silent server, must end in the same fallback.
    for (bool timeOut : {false, true}) {
        Config::Reset();
        Config config("1.0.3", Pgi);
        config.RegisterObserver(&bed.observer);
        bed.observer.outcomes.clear();
        bed.server.Queue(timeOut ? LoopbackHttpServer::Silent()
                                 : LoopbackHttpServer::Script(refuse));
        int status = 0;
        config.SendGetServerConfig(status);
        if (timeOut) {
            // These updates let the request get under way before the clock jumps, so that the wait
            // for the reply is what times out.
            for (int pass = 0; pass < 200; ++pass) config.Update();
            bed.clock.AdvanceMs(ZoltPlayerWebComponent::RequestTimeoutMs + 1);
        }
        ASSERT_TRUE(bed.RunToOutcome(config)) << timeOut;
        const PlatformOutcome& got = bed.observer.outcomes.back();
        EXPECT_EQ(got.kind, PlatformOutcome::Success) << timeOut;
        EXPECT_EQ(got.functionId, Config::GetServerConfigFunction);
        // The missing data is how an observer can tell this success from a real reply.
        EXPECT_FALSE(got.hasData);
        EXPECT_TRUE(Config::s_isLoadConfig);
    }
}

TEST_F(ZoltPlayerSereverConfigTest, RefusalsSendNothing) {
    // Built while oconf.bar still exists and so takes its PGI from there; noFile is built after
    // the removal and finds none. The order of these three lines matters.
    Config noPgi("1.0.3", 0);
    std::remove(bed.folder.Dir().File("oconf.bar").c_str());
    Config noFile("1.0.3", 0);
    Config badVersion("1.0", Pgi);
    int status = 0;
    EXPECT_EQ(noFile.SendGetServerConfig(status), 0);
    EXPECT_EQ(status, Config::StatusNoPgi);
    EXPECT_STREQ(noFile.GetHttpServerAddress(), "");
    EXPECT_EQ(badVersion.SendGetServerConfig(status), 0);
    EXPECT_EQ(status, Config::StatusBadGameVersion);
    // A null version is refused with the same status as a malformed one, such as the two-part 1.0.
    Config noVersion(nullptr, Pgi);
    EXPECT_EQ(noVersion.SendGetServerConfig(status), 0);
    EXPECT_EQ(status, Config::StatusBadGameVersion);
    EXPECT_EQ(bed.server.Connections(), 0);
    // oconf.bar's PGI line gives a component without one the game's own id.
    EXPECT_NE(noPgi.GetPGI(), 0u);
}

TEST_F(ZoltPlayerSereverConfigTest, AbsentKeysReadAsEmptyTexts) {
    // Callers may use the result as a string without a null check, whether the key is unknown or
    // itself null.
    ASSERT_NE(Config::GetValue("nothing"), nullptr);
    EXPECT_STREQ(Config::GetValue("nothing"), "");
    EXPECT_STREQ(Config::GetValue(nullptr), "");
}

} // namespace
