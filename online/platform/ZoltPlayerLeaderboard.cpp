#include "online/platform/ZoltPlayerLeaderboard.h"

#include "online/platform/ZnApi.h"
#include "online/platform/ZnFieldList.h"
#include "online/platform/ZnRequestText.h"
#include "platform/AndroidLog.h"

#include <algorithm>

namespace {
constexpr char FieldDelimiter = '|';
constexpr int OwnPositionField = 3;
constexpr const char* WithOwnEntry = "y";
constexpr const char* WithoutOwnEntry = "n";
constexpr int NoLeaderboard = 0;

int Number(const std::vector<std::string>& fields, size_t index) {
    return ZN_API_ATOI(ZnFieldAt(fields, index, ZoltPlayerLeaderboard::FieldLength).c_str());
}

void AddLeaderboard(ZnRequestText& request, int leaderboard) {
    if (leaderboard >= NoLeaderboard) request.Add("l", leaderboard);
}
} // namespace

ZoltPlayerLeaderboard::ZoltPlayerLeaderboard() {
    ZoltPlayerWebComponent::LoadConfig();
    CreateHttpClient(protocolVersion.c_str());
}

ZoltPlayerLeaderboard::~ZoltPlayerLeaderboard() {
    clearLeaderboard();
}

int ZoltPlayerLeaderboard::sendHighScore(int score, int leaderboard, int t, bool oldForm) {
    ZnRequestText request(oldForm ? UploadScoreOldFunction : UploadScoreFunction, GetPGI());
    request.Add("u", GetUID());
    AddLeaderboard(request, leaderboard);
    request.Add("t", t).Add("s", score);
    return SendRequest(request,
                       "ZoltPlayerUser::sendHighscore before String2Blob -> buffer = %s\n");
}

int ZoltPlayerLeaderboard::sendHighScore(const std::string& entryText, bool oldForm) {
    ZnRequestText request(oldForm ? UploadScoreOldFunction : UploadScoreFunction, GetPGI());
    request.Add("u", GetUID());
    std::string text = request.Text() + entryText;
    __android_log_print(
        ANDROID_LOG_DEBUG, "KESTRIN",
        "ZoltPlayerUser::sendMultipleHighscores before String2Blob -> buffer = %s\n", text.c_str());
    return SendByGet(text.c_str());
}

int ZoltPlayerLeaderboard::sendRankGet(int leaderboard, int x, int p, int t, bool countries,
                                       bool oldForm) {
    ZnRequestText request(oldForm ? RankingsOldFunction : RankingsFunction, GetPGI());
    request.Add("u", GetUID()).Add("p", p).Add("t", t).Add("x", x).Add("c", countries ? 1 : 0);
    AddLeaderboard(request, leaderboard);
    withCountry = countries;
    return SendRequest(request, "ZoltPlayerUser::sendRankGet before String2Blob -> buffer = %s\n");
}

int ZoltPlayerLeaderboard::sendRankGetAroundPlayer(int leaderboard, int p, int t, bool oldForm) {
    ZnRequestText request(oldForm ? RankingsAroundOldFunction : RankingsAroundFunction, GetPGI());
    request.Add("u", GetUID()).Add("p", p).Add("t", t);
    AddLeaderboard(request, leaderboard);
    withCountry = false;
    return SendRequest(
        request, "ZoltPlayerUser::sendRankGetAroundPlayer_new before String2Blob -> buffer = %s\n");
}

int ZoltPlayerLeaderboard::addScoreEntry(std::string& text, int score, int leaderboard, int t,
                                         const int* values, int count) {
    auto piece = [&](int number, int value) {
        std::string part = "l|" + std::to_string(leaderboard) + "|t|" + std::to_string(t) + "|sl|" +
                           std::to_string(number) + "|s|" + std::to_string(value) + "|";
        text += part;
        return static_cast<int>(part.size());
    };
    int last = piece(0, score);
    for (int index = 0; values && index < count; ++index) last = piece(index + 1, values[index]);
    return last;
}

int ZoltPlayerLeaderboard::OnUpdateSuccess(int functionId) {
    std::string payload(cursor ? cursor : "", GetRemainingLength());
    switch (functionId) {
    case UploadScoreOldFunction:
    case UploadScoreFunction:
        ownPosition = ZN_API_ATOI(
            ZnFieldAt(ZnSplitFields(payload, FieldDelimiter), OwnPositionField, OwnPositionLength)
                .c_str());
        break;
    case RankingsOldFunction:
    case RankingsFunction:
        clearLeaderboard();
        processRanking(payload);
        break;
    case RankingsAroundOldFunction:
    case RankingsAroundFunction:
        clearLeaderboard();
        processRankingAround(payload);
        break;
    default:
        break;
    }
    return ZoltPlayerWebComponent::OnUpdateSuccess(functionId);
}

void ZoltPlayerLeaderboard::clearLeaderboard() {
    entries.clear();
    ownScoreData.clear();
    ownCountry.clear();
    hasOwnCountry = false;
    entryCount = NotHeld;
    ownPosition = NotHeld;
    ownScore = NotHeld;
}

void ZoltPlayerLeaderboard::ReadEntries(const std::vector<std::string>& fields, size_t at,
                                        int count, bool countries) {
    // The server's counts size nothing beyond the payload's fields.
    count = std::min(count, static_cast<int>(fields.size()));
    entryCount = count;
    if (count <= 0) return;
    int data = std::max(0, scoreDataCount);
    entries.resize(count);
    for (Entry& entry : entries) {
        entry.position = Number(fields, at++);
        entry.name = ZnFieldAt(fields, at++, FieldLength);
        if (countries) {
            entry.country = ZnFieldAt(fields, at++, FieldLength);
            entry.hasCountry = true;
        }
        entry.score = Number(fields, at++);
        for (int value = 0; value < data; ++value) entry.scoreData.push_back(Number(fields, at++));
    }
}

void ZoltPlayerLeaderboard::processRanking(const std::string& payload) {
    std::vector<std::string> fields = ZnSplitFields(payload, FieldDelimiter);
    const std::string head = ZnFieldAt(fields, 0, FieldLength);
    int data = std::max(0, std::min(scoreDataCount, static_cast<int>(fields.size())));
    size_t at = 1;
    int correction = 0;
    if (head == WithOwnEntry) {
        ownPosition = Number(fields, 1);
        if (ownPosition >= 0) {
            at = OwnPositionField;
            if (withCountry) {
                ownCountry = ZnFieldAt(fields, at++, FieldLength);
                hasOwnCountry = true;
            }
            ownScore = Number(fields, at++);
            for (int value = 0; value < data; ++value) ownScoreData.push_back(Number(fields, at++));
        } else {
            ownPosition = NotHeld;
            ownScore = NotHeld;
            at = data + 4;
            correction = -(data + 3);
        }
    } else if (head != WithoutOwnEntry) {
        return;
    }
    int delimiters = static_cast<int>(std::count(payload.begin(), payload.end(), FieldDelimiter));
    int k = correction + delimiters;
    int width = data + (withCountry ? 4 : 3);
    int count = ownPosition < 0 ? k / width : (k - width) / width;
    ReadEntries(fields, at, count, withCountry);
}

void ZoltPlayerLeaderboard::processRankingAround(const std::string& payload) {
    std::vector<std::string> fields = ZnSplitFields(payload, FieldDelimiter);
    int data = std::max(0, std::min(scoreDataCount, static_cast<int>(fields.size())));
    int delimiters = static_cast<int>(std::count(payload.begin(), payload.end(), FieldDelimiter));
    ReadEntries(fields, 0, delimiters / (data + 3), false);
}

const ZoltPlayerLeaderboard::Entry* ZoltPlayerLeaderboard::At(int index) const {
    return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[index] : nullptr;
}

const char* ZoltPlayerLeaderboard::getCurrentPlayerLeaderboardCountry() const {
    return hasOwnCountry ? ownCountry.c_str() : nullptr;
}

const int* ZoltPlayerLeaderboard::getCurrentPlayerLeaderboardScoreData() const {
    return ownScoreData.empty() ? nullptr : ownScoreData.data();
}

int ZoltPlayerLeaderboard::getLeaderboardSize() const {
    return entries.empty() ? NoEntry : entryCount;
}

const char* ZoltPlayerLeaderboard::getLeaderboardEntryPlayerName(int index) const {
    return At(index) ? At(index)->name.c_str() : nullptr;
}

const char* ZoltPlayerLeaderboard::getLeaderboardEntryPlayerCountry(int index) const {
    return At(index) && At(index)->hasCountry ? At(index)->country.c_str() : nullptr;
}

int ZoltPlayerLeaderboard::getLeaderboardEntryPlayerPosition(int index) const {
    return At(index) ? At(index)->position : NoEntry;
}

int ZoltPlayerLeaderboard::getLeaderboardEntryPlayerScore(int index) const {
    return At(index) ? At(index)->score : NotHeld;
}

const int* ZoltPlayerLeaderboard::getLeaderboardEntryPlayerScoreData(int index) const {
    return At(index) && !At(index)->scoreData.empty() ? At(index)->scoreData.data() : nullptr;
}

int ZoltPlayerLeaderboard::getLeaderboardEntry(int index, const char*& name, int& position,
                                               int& score, const int*& scoreData,
                                               int& dataCount) const {
    const Entry* entry = At(index);
    if (!entry) return 0;
    name = entry->name.c_str();
    position = entry->position;
    score = entry->score;
    if (scoreDataCount > 0) scoreData = getLeaderboardEntryPlayerScoreData(index);
    dataCount = scoreDataCount;
    return 1;
}
