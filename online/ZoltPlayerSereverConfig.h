#pragma once
// The first platform component: it downloads the game's server configuration (named texts, the
// service URL of every other component among them) into a process-wide store, saves it to
// "serverConfig.sav" and falls back to that file when the service cannot be reached.
#include "online/platform/ZoltPlayerWebComponent.h"

#include <cstdint>
#include <map>
#include <string>

// A local date: years since 1900 and day of the year (0..365).
struct GameDate {
    int year = 0;
    int day = 0;
};

// The server configuration component; the name keeps its established spelling.
class ZoltPlayerSereverConfig : public ZoltPlayerWebComponent {
public:
    static constexpr int GetServerConfigFunction = 1;
    // A success reply without the keys a complete configuration needs.
    static constexpr int IncompleteConfiguration = 40;
    // A failure that still carries configuration pairs.
    static constexpr int FailureWithConfiguration = 101;
    // SendGetServerConfig's statuses.
    static constexpr int StatusNoPgi = -1;
    static constexpr int StatusBadGameVersion = -2;
    static constexpr int StatusSent = 0;
    static constexpr int StatusLoaded = 1;
    static constexpr int GameVersionCapacity = 50;
    // Longest key and value read back from the saved file.
    static constexpr int SavedKeyLength = 31;
    static constexpr int SavedValueLength = 255;
    static constexpr const char* ConfigFileName = "oconf.bar";
    static constexpr const char* SavedFileName = "serverConfig.sav";
    static constexpr const char* ServiceScriptPath = "/ope/ServerConfig.php";
    static constexpr const char* DefaultConfigurationHost = "ope.zoltplayer.net";

    // The process-wide configuration.
    static std::map<std::string, std::string> s_urlMap;
    static bool s_isLoadConfig;
    static bool m_isConfigured;

    ZoltPlayerSereverConfig(const char* gameVersion, uint32_t pgi);
    ~ZoltPlayerSereverConfig() override;

    int LoadConfig() override;
    // 1 when a request went out or the configuration is already loaded; status as above.
    int SendGetServerConfig(int& status);
    int OnUpdateSuccess(int functionId) override;
    int OnUpdateFailure(int functionId) override;
    int SaveServerConfig();
    int loadConfigFromLocal();
    bool isOutOfDate(int days) const { return IsOutOfDate(savedDate, currentDate, days); }
    static bool IsOutOfDate(const GameDate& saved, const GameDate& current, int days);
    const GameDate& GetSavedDate() const { return savedDate; }
    const GameDate& GetCurrentDate() const { return currentDate; }
    static void GetCurTimeDate(GameDate& date);
    // 1 and the value for "A.B.C" or "A.B.Cx"; 0 (value unchanged) for any other text.
    static int VerNumber2Int(int& value, const char* text);

    // The value of the key; an empty text when absent, never null.
    static const char* GetValue(const char* key);
    static const char* GetZoltnetURL() { return GetValue("ZoltnetURL"); }
    static const char* GetwebURLType() { return GetValue("type"); }
    static const char* GetPhpVer() { return GetValue("ZNPHPVerNo"); }
    static const char* GetZoltnetMPURL() { return GetValue("ZoltnMPURL"); }
    static const char* GetZoltnetDWURL() { return GetValue("ZoltnDWURL"); }
    static const char* GetChatServer() { return GetValue("ChatServer"); }
    static const char* GetChatDomain() { return GetValue("ChatDomain"); }
    static const char* GetChatRoomDomain() { return GetValue("ChatRoomDomain"); }
    static const char* GetGameMinVersion() { return GetValue("min"); }
    static const char* GetGameLatestVersion() { return GetValue("latest"); }
    static const char* GetExtraData() { return GetValue("extra_data"); }
    static uint32_t GetPgi() { return m_webConfig_pgi; }
    static const char* GetGameVersion() { return s_GameVersion; }
    // True when the store holds ZoltnetURL, type and ZNPHPVerNo.
    static bool IsComplete();

    // The host of the configuration service (a setting); null restores the default.
    static void SetConfigurationHost(const char* host);
    static const std::string& GetConfigurationHost();
    // Takes a configuration from elsewhere: the newest game version, configured.
    static void Configure(std::string latest);
    // Back to the state at process start.
    static void Reset();

protected:
    bool OnRequestAbandoned(int functionId) override;

private:
    // Adds the pair unless the key is present or the value empty or unusable.
    static void AddPair(const std::string& key, const std::string& value);
    // Reads key and value pairs from the reply until a key is empty.
    void ReadPairs(bool takeConfigured);

    static char s_GameVersion[GameVersionCapacity];
    static uint32_t m_webConfig_pgi;
    GameDate savedDate;
    GameDate currentDate;
};
