#pragma once
// The platform component for leaderboards: it uploads scores and reads rankings, a page with the
// player's own entry or the entries around the player.
#include "online/platform/ZoltPlayerWebComponent.h"

#include <string>
#include <vector>

class ZoltPlayerLeaderboard : public ZoltPlayerWebComponent {
public:
    static constexpr int UploadScoreOldFunction = 0;
    static constexpr int RankingsOldFunction = 12;
    static constexpr int RankingsAroundOldFunction = 13;
    static constexpr int UploadScoreFunction = 110;
    static constexpr int RankingsFunction = 111;
    static constexpr int RankingsAroundFunction = 112;
    // A position or score that is not held.
    static constexpr int NotHeld = -666666;
    static constexpr int NoEntry = -1;
    static constexpr int FieldLength = 63;
    static constexpr int OwnPositionLength = 31;

    ZoltPlayerLeaderboard();
    ~ZoltPlayerLeaderboard() override;

    int sendHighScore(int score, int leaderboard, int t, bool oldForm);
    // Sends entries built with addScoreEntry.
    int sendHighScore(const std::string& entries, bool oldForm);
    int sendRankGet(int leaderboard, int x, int p, int t, bool withCountry, bool oldForm);
    int sendRankGetAroundPlayer(int leaderboard, int p, int t, bool oldForm);
    // Appends one score and its values to the entry text; the length of the last piece.
    static int addScoreEntry(std::string& text, int score, int leaderboard, int t,
                             const int* values, int count);
    int OnUpdateSuccess(int functionId) override;

    void clearLeaderboard();
    void processRanking(const std::string& payload);
    void processRankingAround(const std::string& payload);

    // The number of extra score values per entry; set by the owner before a request.
    int scoreDataCount = 0;

    int getCurrentPlayerLeaderboardPosition() const { return ownPosition; }
    int getCurrentPlayerLeaderboardScore() const { return ownScore; }
    const char* getCurrentPlayerLeaderboardCountry() const;
    const int* getCurrentPlayerLeaderboardScoreData() const;
    int getLeaderboardSize() const;
    const char* getLeaderboardEntryPlayerName(int index) const;
    const char* getLeaderboardEntryPlayerCountry(int index) const;
    int getLeaderboardEntryPlayerPosition(int index) const;
    int getLeaderboardEntryPlayerScore(int index) const;
    const int* getLeaderboardEntryPlayerScoreData(int index) const;
    int getLeaderboardEntry(int index, const char*& name, int& position, int& score,
                            const int*& scoreData, int& dataCount) const;

private:
    struct Entry {
        std::string name;
        std::string country;
        bool hasCountry = false;
        int position = 0;
        int score = 0;
        std::vector<int> scoreData;
    };

    const Entry* At(int index) const;
    // Reads count entries from the fields starting at the index.
    void ReadEntries(const std::vector<std::string>& fields, size_t at, int count, bool countries);

    int entryCount = NotHeld;
    std::vector<Entry> entries;
    int ownPosition = NotHeld;
    int ownScore = NotHeld;
    std::vector<int> ownScoreData;
    std::string ownCountry;
    bool hasOwnCountry = false;
    bool withCountry = false;
};
