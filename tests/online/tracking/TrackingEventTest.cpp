/*
 * Checks the JSON text that the event helpers and the builder hand to a tracking manager. The
 * fixture gives each test a manager whose table names the parameters of types 3020, 2 and 5, and a
 * clock fixed at 1700000000 seconds and 42 microseconds. A test sends an event and reads the
 * newest queued text through Last(), mostly by searching for fragments, so tabs, spaces and commas
 * are part of what is checked. The cases for FindNextSemicolon need no manager.
 */
#include "online/tracking/TrackingEvent.h"

#include "online/tracking/TrackingManager.h"
#include "tests/online/tracking/TrackingEventTest.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string Fixture(const char* name) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/tests/online/tracking/fixtures/" + name,
                     std::ios::binary);
    // A file that cannot be opened gives an empty text here, not an error; it shows up in Stamped,
    // which finds no placeholder in it.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture text as the manager stamps it at the test clock's time.
std::string Stamped(std::string text) {
    // The text must hold both placeholders: replace() throws std::out_of_range when find() returns
    // npos. Only the first of each is replaced.
    for (auto [placeholder, value] :
         {std::pair{"INSERT_TOKEN_HERE", "1700000000.000042"}, {"INSERT_TS_HERE", "1700000000"}})
        text.replace(text.find(placeholder), strlen(placeholder), value);
    return text;
}

TEST_F(TrackingEventTest, EventMatchesTheFixtureText) {
    SendTrackingEvent(&manager, 3020, 3, 250, 0, 0, 0);
    EXPECT_EQ(Last(), Stamped(Fixture("tracking_event_3020.json")));
}

TEST_F(TrackingEventTest, ZerosAreSkippedAndNamesWrapAround) {
    SendTrackingEvent(&manager, 2, 0, 0, 0, 0, 0);
    EXPECT_NE(Last().find("\t\t\"ver\" : \"1.0.3\"\n\t}"), std::string::npos) << Last();
    EXPECT_EQ(Last().find("\"a\""), std::string::npos);

    // A zero uses up no name: 5 goes under "a", 6 under "b".
    SendTrackingEvent(&manager, 2, 0, 5, 0, 6, 0);
    EXPECT_NE(Last().find("\"a\" : 5,"), std::string::npos) << Last();
    EXPECT_NE(Last().find("\"b\" : 6,"), std::string::npos) << Last();

    // Past the end of the list the names start again; a later value replaces an earlier one.
    SendTrackingEvent(&manager, 2, 1, 2, 3, 0, 0);
    EXPECT_NE(Last().find("\"a\" : 3,"), std::string::npos) << Last();
    EXPECT_NE(Last().find("\"b\" : 2,"), std::string::npos) << Last();
}

TEST_F(TrackingEventTest, UnknownTypeWritesUnderTheEmptyNameAndGetsAnEntry) {
    size_t before = manager.GetEventParameterCount();
    SendTrackingEvent(&manager, 777, 4, 9, 0, 0, 0);
    // Both values go under the same empty name, so 9 replaces 4 and only one member is left.
    EXPECT_NE(Last().find("\t\t\"\" : 9,"), std::string::npos) << Last();
    EXPECT_EQ(Last().find(": 4,"), std::string::npos);
    EXPECT_EQ(manager.GetEventParameterCount(), before + 1);
    EXPECT_NE(Last().find("\"ts\" : \"1700000000\""), std::string::npos);
    EXPECT_NE(Last().find("\"token\" : \"1700000000.000042\""), std::string::npos);
}

TEST_F(TrackingEventTest, SimpleEventGoesToTheInstanceAndTextsAndRealsUseNames) {
    SendSimpleTrackingEvent(5, 24928);
    EXPECT_NE(Last().find("\"only\" : 24928,"), std::string::npos) << Last();
    EXPECT_NE(Last().find("\"type\" : 5\n}\n"), std::string::npos) << Last();

    TrackingEventBuilder event(manager, 2);
    event.AddReal(12.5);
    event.AddText("-");
    event.Send();
    EXPECT_NE(Last().find("\"a\" : 12.5,"), std::string::npos) << Last();
    EXPECT_NE(Last().find("\"b\" : \"-\","), std::string::npos) << Last();

    // No manager: nothing happens.
    SendTrackingEvent(nullptr, 2, 1, 0, 0, 0, 0);
}

// The interface event read back as JSON: the id goes under the first of the type's names only;
// id 0 leaves "data" with the version alone.
TEST_F(TrackingEventTest, UiEventCarriesItsIdUnderTheFirstNameOnly) {
    manager.ParseEventParameters("2696;first;second");
    const auto parsed = [this] {
        Json::Value root;
        std::istringstream text(Last());
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &root, &errors))
            << errors;
        return root;
    };
    TrackUiEvent(&manager, 4260);
    Json::Value root = parsed();
    EXPECT_EQ(root["type"].asInt(), UiTrackingEventType);
    // getMemberNames() returns the names sorted, whatever their order in the text, and "second"
    // must be missing.
    EXPECT_EQ(root["data"].getMemberNames(), (std::vector<std::string>{"first", "ver"}));
    EXPECT_EQ(root["data"]["first"].asInt(), 4260);
    EXPECT_EQ(root["data"]["ver"].asString(), "1.0.3");
    EXPECT_EQ(root["ts"].asString(), "1700000000");

    // An id of 0 is skipped like the zeros of other events, so it uses no name and no "first"
    // appears.
    TrackUiEvent(0); // the manager's instance
    root = parsed();
    EXPECT_EQ(root["data"].getMemberNames(), std::vector<std::string>{"ver"});

    TrackUiEvent(nullptr, 5); // no manager: nothing
}

TEST(FindNextSemicolonTest, Cases) {
    EXPECT_EQ(FindNextSemicolon("a;b;c", 0), 1);
    // The search includes its start position, and the result counts from the beginning of the
    // text: from 2 the answer is 3, not 1.
    EXPECT_EQ(FindNextSemicolon("a;b;c", 1), 1);
    EXPECT_EQ(FindNextSemicolon("a;b;c", 2), 3);
    EXPECT_EQ(FindNextSemicolon("a;b;c", 4), -1);
    // Starts at the end of the text or below zero find nothing, as does an empty text.
    EXPECT_EQ(FindNextSemicolon("a;b;c", 5), -1);
    EXPECT_EQ(FindNextSemicolon("a;b;c", -1), -1);
    EXPECT_EQ(FindNextSemicolon("", 0), -1);
}

} // namespace
