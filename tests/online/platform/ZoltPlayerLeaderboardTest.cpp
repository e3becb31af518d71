/*
 * Sends leaderboard requests through the test bed, answers them with prepared replies and compares
 * both the decoded request text and the values the board then holds. The fixture gives each test a
 * fresh board with UID 123, which is why that number stands in the expected requests. Some tests
 * skip the exchange and hand a payload straight to the parsers, to try field counts that do not
 * fit the data.
 */
#include "online/platform/ZoltPlayerLeaderboard.h"
#include "tests/online/platform/PlatformRequestRows.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Board = ZoltPlayerLeaderboard;

// The last flag of the two rank calls picks the function: 111 or 12 for the plain ranking, 112 or
// 13 around the player. A limit of -1 leaves the l field out, and the fifth argument of
// sendRankGet becomes c.
std::vector<RequestRow<Board>> LeaderboardRequestRows() {
    return {
        {[](Board& b) { return b.sendRankGet(3, 1, 2, 4, false, false); },
         "f|111|i|7|u|123|p|2|t|4|x|1|c|0|l|3|"},
        {[](Board& b) { return b.sendRankGet(-1, 1, 2, 4, true, true); },
         "f|12|i|7|u|123|p|2|t|4|x|1|c|1|"},
        {[](Board& b) { return b.sendRankGetAroundPlayer(2, 1, 4, false); },
         "f|112|i|7|u|123|p|1|t|4|l|2|"},
        {[](Board& b) { return b.sendRankGetAroundPlayer(2, 1, 4, true); },
         "f|13|i|7|u|123|p|1|t|4|l|2|"},
        {[](Board& b) { return b.sendHighScore(500, 2, 1, false); },
         "f|110|i|7|u|123|l|2|t|1|s|500|"},
        {[](Board& b) { return b.sendHighScore(std::string("l|2|t|1|sl|0|s|10|"), true); },
         "f|0|i|7|u|123|l|2|t|1|sl|0|s|10|"},
    };
}

namespace {

class ZoltPlayerLeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.ConfigureService();
        board = std::make_unique<Board>();
        board->RegisterObserver(&bed.observer);
        board->SetUID("123");
    }

    std::string Exchange(const std::function<int(Board&)>& send, const std::string& reply) {
        return bed.Exchange(*board, send, reply);
    }

    PlatformTestBed bed;
    std::unique_ptr<Board> board;
};

TEST_F(ZoltPlayerLeaderboardTest, OperationsSendTheirRequestTexts) {
    for (const RequestRow<Board>& row : LeaderboardRequestRows())
        EXPECT_EQ(Exchange(row.send, row.reply), row.text) << row.text;
}

TEST_F(ZoltPlayerLeaderboardTest, RankingsWithAndWithoutCountries) {
    EXPECT_EQ(board->getLeaderboardSize(), Board::NoEntry);
    EXPECT_EQ(Exchange([](Board& b) { return b.sendRankGet(3, 1, 2, 4, false, false); },
                       "f|111|r|s|y|5|x|100|1|ann|300|2|bob|250|"),
              "f|111|i|7|u|123|p|2|t|4|x|1|c|0|l|3|");
    // After "y" come the player's own position and score, 5 and 100, with an x between them; the
    // entries then follow in threes of position, name and score.
    EXPECT_EQ(board->getCurrentPlayerLeaderboardPosition(), 5);
    EXPECT_EQ(board->getCurrentPlayerLeaderboardScore(), 100);
    ASSERT_EQ(board->getLeaderboardSize(), 2);
    EXPECT_EQ(board->getLeaderboardEntryPlayerPosition(1), 2);
    EXPECT_STREQ(board->getLeaderboardEntryPlayerName(1), "bob");
    EXPECT_EQ(board->getLeaderboardEntryPlayerScore(0), 300);
    EXPECT_EQ(board->getLeaderboardEntryPlayerCountry(0), nullptr);
    // Index 2 is one past the last entry and reads as NotHeld.
    EXPECT_EQ(board->getLeaderboardEntryPlayerScore(2), Board::NotHeld);

    Exchange([](Board& b) { return b.sendRankGet(3, 1, 2, 4, false, true); },
             "f|12|r|s|n|1|ann|300|");
    ASSERT_EQ(board->getLeaderboardSize(), 1);
    // A reply with "n" has no own rank, so the 5 and 100 of the previous reply must not linger.
    EXPECT_EQ(board->getCurrentPlayerLeaderboardPosition(), Board::NotHeld);
    EXPECT_EQ(board->getCurrentPlayerLeaderboardScore(), Board::NotHeld);

    // With countries requested, each entry has four fields and the player's country comes before
    // the score. The parser has to know what was asked, since the reply itself does not say.
    Exchange([](Board& b) { return b.sendRankGet(-1, 1, 2, 4, true, false); },
             "f|111|r|s|y|5|x|FR|100|1|ann|US|300|");
    EXPECT_STREQ(board->getCurrentPlayerLeaderboardCountry(), "FR");
    ASSERT_EQ(board->getLeaderboardSize(), 1);
    EXPECT_STREQ(board->getLeaderboardEntryPlayerCountry(0), "US");

    // A payload starting with neither "y" nor "n" drops the previous list, so the size returns to
    // NoEntry instead of staying at 1.
    Exchange([](Board& b) { return b.sendRankGet(3, 1, 2, 4, false, false); }, "f|111|r|s|q|");
    EXPECT_EQ(board->getLeaderboardSize(), Board::NoEntry);
}

TEST_F(ZoltPlayerLeaderboardTest, AroundThePlayerAndScoreData) {
    EXPECT_EQ(Exchange([](Board& b) { return b.sendRankGetAroundPlayer(2, 1, 4, false); },
                       "f|112|r|s|4|cat|90|5|dan|80|"),
              "f|112|i|7|u|123|p|1|t|4|l|2|");
    ASSERT_EQ(board->getLeaderboardSize(), 2);
    EXPECT_STREQ(board->getLeaderboardEntryPlayerName(1), "dan");

    // One extra number now belongs to each entry, so 4|cat|90|7 is a single entry with 7 as its
    // data. It must be set before the reply is parsed.
    board->scoreDataCount = 1;
    Exchange([](Board& b) { return b.sendRankGetAroundPlayer(2, 1, 4, true); },
             "f|13|r|s|4|cat|90|7|");
    const char* name = nullptr;
    int position = 0, score = 0, count = 0;
    const int* data = nullptr;
    ASSERT_EQ(board->getLeaderboardEntry(0, name, position, score, data, count), 1);
    EXPECT_STREQ(name, "cat");
    EXPECT_EQ(score, 90);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 7);
    // An index past the end is reported by the return value 0.
    EXPECT_EQ(board->getLeaderboardEntry(1, name, position, score, data, count), 0);
}

TEST_F(ZoltPlayerLeaderboardTest, HighScoresAndHostileCounts) {
    EXPECT_EQ(
        Exchange([](Board& b) { return b.sendHighScore(500, 2, 1, false); }, "f|110|r|s|a|b|c|12|"),
        "f|110|i|7|u|123|l|2|t|1|s|500|");
    // The position is the fourth field of the reply; a, b and c before it do not affect it.
    EXPECT_EQ(board->getCurrentPlayerLeaderboardPosition(), 12);

    std::string entries;
    const int values[] = {5, 6};
    // One call writes the main score under sl 0 and then a group for each extra value: 5 under sl
    // 1 and 6 under sl 2. The text can be sent as it is, behind the common request head.
    Board::addScoreEntry(entries, 10, 2, 1, values, 2);
    EXPECT_EQ(entries, "l|2|t|1|sl|0|s|10|l|2|t|1|sl|1|s|5|l|2|t|1|sl|2|s|6|");
    EXPECT_EQ(Exchange([&](Board& b) { return b.sendHighScore(entries, true); }, "f|0|r|s|"),
              "f|0|i|7|u|123|" + entries);

    // Multiplying or adding with this count would overflow an int, so the list size has to stay
    // bounded by the fields present, about fifty here.
    board->scoreDataCount = 2147483647;
    board->processRanking("y|-1|" + std::string(50, '|'));
    EXPECT_LE(board->getLeaderboardSize(), 60);
    // A negative count must not shorten the step between entries; 1|a|2| still gives one.
    board->scoreDataCount = -5;
    board->processRankingAround("1|a|2|");
    EXPECT_EQ(board->getLeaderboardSize(), 1);
}

} // namespace
