/*
 * Fills a process-wide store of named texts from a service reply or, when the request is
 * abandoned, from the file saved after an earlier success. The constructor sets the version and
 * PGI and calls LoadConfig, which builds the service URL; SendGetServerConfig then asks for the
 * pairs, and the reply handlers read them. The store counts as loaded once the three required keys
 * are present, and from then on no further request is sent. Since the store is static, instances
 * of the component share it.
 */
#include "online/ZoltPlayerSereverConfig.h"

#include "online/GameIdSettings.h"
#include "online/platform/ZnApi.h"
#include "online/platform/ZnFileTable.h"
#include "online/platform/ZnRequestText.h"
#include "online/platform/ZoltPlayerObserver.h"
#include "platform/AndroidLog.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <utility>

namespace {
const char* LogTag = "KESTRIN";
constexpr const char* UrlKey = "ZoltnetURL";
constexpr const char* TypeKey = "type";
constexpr const char* PhpVersionKey = "ZNPHPVerNo";
constexpr const char* ConfiguredKey = "configured";
constexpr const char* LatestKey = "latest";
constexpr const char* PgiKey = "PGI";
constexpr const char* DateKey = "Date";
constexpr const char* GameVersionKey = "GameVer";
constexpr const char* HttpScheme = "http://";
constexpr const char* SavingSuffix = ".saving";
constexpr int DatePartLength = 7;
// The shortest accepted text is like "1.2.3" and the longest like "12.34.56a".
constexpr int MinVersionLength = 5;
constexpr int MaxVersionLength = 9;
constexpr int MaxVersionDigits = 2;
// Two-digit parts need a factor of 100 between neighbours, which leaves the lowest two digits for
// the letter.
constexpr int MajorScale = 1000000;
constexpr int MinorScale = 10000;
constexpr int PatchScale = 100;
// A lower-case a adds 1.
constexpr int LetterBase = 96;

std::string configurationHost = ZoltPlayerSereverConfig::DefaultConfigurationHost;

// "http://" and a host, within the URL buffers.
bool IsUsableUrl(const std::string& url) {
    size_t scheme = std::strlen(HttpScheme);
    return url.size() <= static_cast<size_t>(ZoltPlayerWebComponent::MaxUrlLength) &&
           url.compare(0, scheme, HttpScheme) == 0 && url.size() > scheme && url[scheme] != '/';
}

std::string TrimLeadingBlanks(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

// The whole file, or false when it cannot be opened.
bool ReadWholeFile(const char* name, std::string& text) {
    int file = ZN_API_FILE_OPEN(name, "rb");
    if (file == ZnNoFile) return false;
    int length = ZN_API_FILE_GET_LENGTH(file);
    // An empty file still counts as read and gives an empty text; only a failed open returns
    // false.
    text.assign(length > 0 ? length : 0, '\0');
    int read = length > 0 ? ZN_API_FILE_READ(text.data(), 1, length, file) : 0;
    // A short read drops the unread zero bytes, and a failed one leaves the text empty.
    text.resize(read > 0 ? read : 0);
    ZN_API_FILE_CLOSE(file);
    return true;
}

// Calls take(key, value) for each "key:value" line up to the first empty one; a "\r" before the
// "\n" is dropped and blanks before key and value are skipped.
template <typename Take>
void ForEachLine(const std::string& text, Take take) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) return;
        size_t colon = line.find(':');
        std::string key = TrimLeadingBlanks(line.substr(0, colon));
        std::string value =
            colon == std::string::npos ? std::string() : TrimLeadingBlanks(line.substr(colon + 1));
        take(key, value);
    }
}

// One or two digits, then the character behind them.
bool TakeVersionPart(const char*& text, int& part) {
    int digits = 0;
    part = 0;
    while (*text >= '0' && *text <= '9') {
        // A third digit fails the part; otherwise text is left at the first character that is not
        // a digit.
        if (++digits > MaxVersionDigits) return false;
        part = part * 10 + (*text++ - '0');
    }
    return digits > 0;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

std::map<std::string, std::string> ZoltPlayerSereverConfig::s_urlMap;
bool ZoltPlayerSereverConfig::s_isLoadConfig = false;
bool ZoltPlayerSereverConfig::m_isConfigured = false;
char ZoltPlayerSereverConfig::s_GameVersion[GameVersionCapacity] = {};
uint32_t ZoltPlayerSereverConfig::m_webConfig_pgi = 0;

ZoltPlayerSereverConfig::ZoltPlayerSereverConfig(const char* gameVersion, uint32_t pgi) {
    s_GameVersion[0] = '\0';
    // Longer versions are cut to 49 characters and the terminator.
    if (gameVersion) std::snprintf(s_GameVersion, sizeof s_GameVersion, "%s", gameVersion);
    GetCurTimeDate(currentDate);
    // The PGI must be set before LoadConfig, which falls back to the configured game id only while
    // it is 0.
    SetPGI(pgi);
    m_webConfig_pgi = pgi;
    ZoltPlayerSereverConfig::LoadConfig();
    CreateHttpClient(nullptr);
}

ZoltPlayerSereverConfig::~ZoltPlayerSereverConfig() = default;

int ZoltPlayerSereverConfig::LoadConfig() {
    std::string text;
    if (!ReadWholeFile(ConfigFileName, text)) {
        __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                            "[ZoltPlayerSereverConfig] load config - %s not found \n",
                            ConfigFileName);
        return 0;
    }
    // The service URL is set only when the configuration file exists; its content does not affect
    // the URL.
    SetServiceUrl((HttpScheme + configurationHost + ServiceScriptPath).c_str());
    ForEachLine(text, [&](const std::string& key, const std::string&) {
        if (key != PgiKey) return;
        // Only the presence of the PGI line matters, as its value is ignored. With a PGI of 0 and
        // the default id "1851", the PGI becomes 1851; a non-zero one is kept.
        if (GetPGI() == 0) SetPGI(static_cast<uint32_t>(GetConfiguredGameIdNumber()));
        m_webConfig_pgi = GetPGI();
    });
    return 1;
}

int ZoltPlayerSereverConfig::SendGetServerConfig(int& status) {
    int version = 0;
    // The PGI and version are checked before the loaded flag, so a bad version is reported even
    // when the configuration is already there.
    if (GetPGI() == 0) {
        status = StatusNoPgi;
        return 0;
    }
    if (s_GameVersion[0] == '\0' || !VerNumber2Int(version, s_GameVersion)) {
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "[GetWebConfig] format of GameVersion is incorrect.\n");
        status = StatusBadGameVersion;
        return 0;
    }
    if (s_isLoadConfig) {
        status = StatusLoaded;
        return 1;
    }
    // AddPair keeps the first value of a key, so old pairs left here would win over those of the
    // new reply.
    s_urlMap.clear();
    ZnRequestText request(GetServerConfigFunction, GetPGI());
    request.Add("v", s_GameVersion);
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "[GetWebConfig] before String2Blob -> buffer = %s\n", request.c_str());
    SendGetTo(serviceUrl.c_str(), request.c_str(), false);
    status = StatusSent;
    return 1;
}

bool ZoltPlayerSereverConfig::OnRequestAbandoned(int functionId) {
    // An abandoned configuration request turns into a success when the saved file yields a
    // complete store. The observer then gets no reply data, and false leaves the request unhandled
    // here.
    if (functionId != GetServerConfigFunction || !loadConfigFromLocal()) return false;
    if (observer) observer->OnRequestSuccess(GetServerConfigFunction, nullptr, 0);
    return true;
}

void ZoltPlayerSereverConfig::AddPair(const std::string& key, const std::string& value) {
    if (value.empty()) return;
    if (key == UrlKey && !IsUsableUrl(value)) {
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "[ZoltPlayerSereverConfig] unusable service URL skipped\n");
        return;
    }
    // An existing key is kept, so the first of two equal keys in a reply or file wins.
    s_urlMap.emplace(key, value);
}

void ZoltPlayerSereverConfig::ReadPairs(bool takeConfigured) {
    for (const auto& [key, value] : ReadResponsePairs()) {
        // With takeConfigured false, a "configured" pair goes into the store like any other and
        // the flag stays as it was.
        if (takeConfigured && key == ConfiguredKey)
            m_isConfigured = ZN_API_ATOI(value.c_str()) == 1;
        else
            AddPair(key, value);
    }
}

int ZoltPlayerSereverConfig::OnUpdateSuccess(int functionId) {
    if (functionId != GetServerConfigFunction)
        return ZoltPlayerWebComponent::OnUpdateSuccess(functionId);
    // The pairs have to be read first: they fill the store tested next and move the cursor to the
    // rest of the reply, which the observer receives.
    ReadPairs(true);
    if (!IsComplete()) {
        // The loaded flag stays false, so another request can go out; the pairs already read
        // remain until that request clears them.
        if (observer) observer->OnRequestFailure(functionId, IncompleteConfiguration);
        return 1;
    }
    s_isLoadConfig = true;
    // The result is not needed for success: when saving fails, the configuration in memory still
    // serves this run.
    SaveServerConfig();
    if (observer) observer->OnRequestSuccess(functionId, cursor, GetRemainingLength());
    return 1;
}

int ZoltPlayerSereverConfig::OnUpdateFailure(int functionId) {
    // The code comes before any pairs in the reply, so it must be taken first. Pairs read after a
    // failure are neither saved nor marked as loaded.
    int code = GetNextResponseIntToken();
    if (functionId == GetServerConfigFunction && code == FailureWithConfiguration) ReadPairs(false);
    if (observer) observer->OnRequestFailure(functionId, code);
    return 1;
}

int ZoltPlayerSereverConfig::SaveServerConfig() {
    std::string text;
    text.append(GameVersionKey).append(": ").append(s_GameVersion).append("\r\n");
    text.append(PgiKey).append(": ").append(std::to_string(GetPGI())).append("\r\n");
    // The date is written as year and day of year: 1 January 2024 gives "124-0".
    text.append(DateKey).append(": ").append(std::to_string(currentDate.year)).append("-");
    text.append(std::to_string(currentDate.day)).append("\r\n");
    for (auto entry = s_urlMap.rbegin(); entry != s_urlMap.rend(); ++entry)
        text.append(entry->first).append(": ").append(entry->second).append("\r\n");
    // Written aside and renamed, so a failed write never leaves half a file.
    std::string saving = std::string(SavedFileName) + SavingSuffix;
    int file = ZN_API_FILE_OPEN(saving.c_str(), "wb");
    if (file == ZnNoFile) {
        __android_log_print(ANDROID_LOG_DEBUG, LogTag, "SaveProfile(), Error creating file %s \n",
                            SavedFileName);
        return 0;
    }
    int written = ZN_API_FILE_WRITE(text.data(), 1, static_cast<int>(text.size()), file);
    ZN_API_FILE_CLOSE(file);
    // A short write or a failed rename removes the side file, and the previously saved file stays
    // as it was.
    if (written != static_cast<int>(text.size()) || std::rename(saving.c_str(), SavedFileName)) {
        std::remove(saving.c_str());
        __android_log_print(ANDROID_LOG_DEBUG, LogTag, "SaveProfile(), Error creating file %s \n",
                            SavedFileName);
        return 0;
    }
    return 1;
}

int ZoltPlayerSereverConfig::loadConfigFromLocal() {
    // A loaded configuration is never mixed with the saved one.
    if (s_isLoadConfig) return 1;
    std::string text;
    if (!ReadWholeFile(SavedFileName, text)) {
        __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                            "[ZoltPlayerSereverConfig] loadConfigFromLocal - %s not found \n",
                            SavedFileName);
        return 0;
    }
    ForEachLine(text, [&](const std::string& key, const std::string& value) {
        // The saved PGI is skipped in favour of the current one. The version line is not singled
        // out and enters the store under its own key.
        if (key == PgiKey) return;
        if (key == DateKey) {
            size_t dash = value.find('-');
            // For "124-45" the conversion has to stop at the dash to give 124; the part behind the
            // dash gives day 45.
            savedDate.year = ZN_API_ATOI(value.substr(0, DatePartLength).c_str());
            savedDate.day = dash == std::string::npos
                                ? 0
                                : ZN_API_ATOI(value.substr(dash + 1, DatePartLength).c_str());
            return;
        }
        AddPair(key.substr(0, SavedKeyLength), value.substr(0, SavedValueLength));
    });
    // Pairs from an incomplete file stay in the store, but it is not marked as loaded.
    if (!IsComplete()) return 0;
    s_isLoadConfig = true;
    return 1;
}

bool ZoltPlayerSereverConfig::IsOutOfDate(const GameDate& saved, const GameDate& current,
                                          int days) {
    // Any earlier year is out of date, however few days have passed.
    if (saved.year < current.year) return true;
    // Saved on day 10 with 7 days allowed, the file is still current on day 17 and out of date on
    // day 18. A saved date later than the current one is not out of date.
    return saved.year == current.year && saved.day + days < current.day;
}

void ZoltPlayerSereverConfig::GetCurTimeDate(GameDate& date) {
    std::time_t now = static_cast<std::time_t>(ReadWallClock().seconds);
    std::tm local{};
    localtime_r(&now, &local);
    date.year = local.tm_year;
    date.day = local.tm_yday;
}

// "1.2.3" gives 1020300 and "1.2.3a" gives 1020301, so plain integer comparison orders such
// versions. The value is written only after the whole text has been accepted.
int ZoltPlayerSereverConfig::VerNumber2Int(int& value, const char* text) {
    if (!text) return 0;
    size_t length = std::strlen(text);
    if (length < static_cast<size_t>(MinVersionLength) ||
        length > static_cast<size_t>(MaxVersionLength))
        return 0;
    int major = 0, minor = 0, patch = 0;
    const char* at = text;
    // The increment steps over the dot, so the next part starts at its first digit.
    if (!TakeVersionPart(at, major) || *at++ != '.') return 0;
    if (!TakeVersionPart(at, minor) || *at++ != '.') return 0;
    if (!TakeVersionPart(at, patch)) return 0;
    int letter = 0;
    if (*at != '\0') {
        // Just one letter may follow the patch number, and it must end the text.
        if (!IsLetter(*at) || at[1] != '\0') return 0;
        letter = *at - LetterBase;
    }
    value = major * MajorScale + minor * MinorScale + patch * PatchScale + letter;
    return 1;
}

// The pointer belongs to the store and lasts only until its entry is changed or removed, as
// SendGetServerConfig, Configure and Reset can do. Copy the text to keep it longer.
const char* ZoltPlayerSereverConfig::GetValue(const char* key) {
    static const char* const s_emptyUrl = "";
    auto found = key ? s_urlMap.find(key) : s_urlMap.end();
    return found == s_urlMap.end() ? s_emptyUrl : found->second.c_str();
}

bool ZoltPlayerSereverConfig::IsComplete() {
    // Testing for presence is enough for pairs added by AddPair, since it refuses empty values and
    // unusable URLs.
    return s_urlMap.count(UrlKey) && s_urlMap.count(TypeKey) && s_urlMap.count(PhpVersionKey);
}

void ZoltPlayerSereverConfig::SetConfigurationHost(const char* host) {
    // Takes effect at the next LoadConfig; a component that has already built its URL keeps the
    // old host.
    configurationHost = host ? host : DefaultConfigurationHost;
}

const std::string& ZoltPlayerSereverConfig::GetConfigurationHost() {
    return configurationHost;
}

void ZoltPlayerSereverConfig::Configure(std::string latest) {
    // Unlike AddPair, this replaces an existing value. The loaded flag is untouched, so a later
    // request is still sent and clears this entry.
    s_urlMap[LatestKey] = std::move(latest);
    m_isConfigured = true;
}

void ZoltPlayerSereverConfig::Reset() {
    // The configuration host is a separate setting and is not changed here.
    s_urlMap.clear();
    s_isLoadConfig = false;
    m_isConfigured = false;
    s_GameVersion[0] = '\0';
    m_webConfig_pgi = 0;
}
