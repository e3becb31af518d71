#pragma once
// The bridge between network 5's wrapper and the online platform: it owns one of each platform
// component, observes them all, forwards the wrapper's calls to them and keeps the login state
// the platform needs between calls. The components' answers complete or fail the front's
// current request (CQVLiveResults.cpp). One instance per process, on the logic thread only.
#include "engine/core/LazyInstance.h"
#include "online/platform/ZoltPlayerObserver.h"

#include <cstdint>
#include <memory>
#include <string>

class ZoltPlayerSereverConfig;
class ZoltPlayerLogin;
class ZoltPlayerUser;
class ZoltPlayerUserFriend;
class ZoltPlayerMessage;
class ZoltPlayerLeaderboard;
struct SNSRequest;

class CQVLive : public ZoltPlayerObserver {
public:
    // The credential arrays: 15 characters and the terminator.
    static constexpr int CredentialCapacity = 16;
    static constexpr int UidCapacity = 100;
    // Login actions.
    static constexpr int ActionConfigure = 0;
    static constexpr int ActionLogin = 2;
    static constexpr int ActionNone = 4;
    // m_requestState values.
    static constexpr int RequestIdle = 0;
    static constexpr int RequestSent = 1;
    static constexpr int RequestAnswered = 2;
    // Error ids the library produces itself, and the one of a refused oversized UID.
    static constexpr int ErrorConnectionFailed = -2;
    static constexpr int ErrorTimeout = 41;
    static constexpr int ErrorMissingFields = 40;
    static constexpr int InvitationType = 8;
    static constexpr int InvitationCapacity = 70;
    static constexpr int DefaultFriendsPageSize = 100;
    static constexpr const char* ErrorPrefix = "QVLiveQVSocialLib:ERROR: ";
    static constexpr const char* NotLoggedInText = "User is not currently logged in.";

    static CQVLive* GetInstance() { return instance.Get(); }
    static CQVLive* PeekInstance() { return instance.Peek(); }
    // Tests only: the process-long library goes, with its components.
    static void DestroyInstance() { instance.Destroy(); }
    // How many friends one friends request asks for (a setting; 0 restores the default).
    static void SetFriendsPageSize(int count);
    static int GetFriendsPageSize();
    static std::string GetErrorText(int errorId);
    // "GameVer" of "oconf.bar" in the working folder, "1.0.1" without one.
    static std::string LoadGameVersion();

    // Observer operations (CQVLiveResults.cpp).
    void OnNetworkError() override;
    void OnRequestTimeout(int functionId) override;
    void OnRequestSuccess(int functionId, const char* data, int length) override;
    void OnRequestFailure(int functionId, int errorId) override;

    virtual void Update();
    // The component's return value: 1 when the request went out or the configuration is loaded.
    virtual int SendServerConfig();
    virtual void Login();
    virtual void GetAPNSInfo();
    virtual void Register();
    virtual void GetFriends();
    virtual void SetUserState(int state);
    virtual void ResetLogin(bool force);
    virtual void SendInvitation(const char* recipient);
    virtual void AddFriend(const char* name);
    virtual void PostToWall(const char* message);
    void Logout();
    void GetMyAvatar();
    void GetUserAvatar(const std::string& uid);
    void GetLeaderboard(int id, int first, int count, int kind, bool withCountry);
    void PostScore(int id, int score);
    void SendAppleUserInfo();
    void AwardTrophy(int trophy);

    void FillNameRequest();
    void FillUidRequest();
    void GetPlayerRank();
    void GetPlayerScore();

    bool IsLoggedIn() const;
    bool IsConfigured() const { return m_isConfigured; }
    bool IsFriend(const char* name) const;
    bool IsLastCallSuccessful() const { return m_lastFunctionID >= 0 && m_errorID == 0; }
    bool IsLastCallFinished() const;
    bool HasLeaderboard() const { return m_leaderboard != nullptr; }
    bool HasUser() const { return m_user != nullptr; }
    bool IsConfigurationPending() const;
    void SetRequestState(int state) { m_requestState = state; }
    void SetErrorID(int id) { m_errorID = id; }
    void SetUserName(const char* text);
    void SetPassword(const char* text);
    void SetUserInfo(const std::string& udid, const std::string& d, bool free,
                     const std::string& l);
    void SetLoginInfo(const char* userName, const char* password, const std::string& udid,
                      const std::string& d, bool free, const std::string& l);
    void SetInfoUdid(const std::string& text) { m_infoUdid = text; }
    void SetInfoD(const std::string& text) { m_infoD = text; }
    void SetInfoFree(bool value) { m_infoFree = value; }
    void SetInfoL(const std::string& text) { m_infoL = text; }
    void SetRegisterInfo(const char* email, const char* country, bool ef);
    void SetAction(int action, int pending);
    void ReleaseLeaderboard();

    // Leaderboard accessors: the leaderboard must exist.
    int GetLeaderboardSize() const;
    int GetCurrentPlayerPosition() const;
    int GetCurrentPlayerScore() const;
    int GetEntryScore(int index) const;
    const char* GetEntryName(int index) const;
    const char* GetEntryCountry(int index) const;
    int GetEntry(int index, const char*& name, int& position, int& score) const;
    // -1 and a failed current request without a leaderboard.
    int GetEntryPosition(int index);

    // What tests read of the state.
    int GetAction() const { return m_action; }
    int GetPendingAction() const { return m_pendingAction; }
    int GetRequestState() const { return m_requestState; }
    int GetErrorID() const { return m_errorID; }
    int GetLastFunctionID() const { return m_lastFunctionID; }
    const char* GetUserName() const { return m_userName; }
    const char* GetPassword() const { return m_password; }
    const char* GetUid() const { return m_uid; }
    uint32_t GetPgi() const { return m_pgi; }
    ZoltPlayerSereverConfig* GetServerConfig() const { return m_serverConfig.get(); }
    ZoltPlayerLogin* GetLoginComponent() const { return m_login.get(); }
    ZoltPlayerUser* GetUserComponent() const { return m_user.get(); }
    ZoltPlayerUserFriend* GetFriendsComponent() const { return m_friends.get(); }
    ZoltPlayerMessage* GetMessageComponent() const { return m_message.get(); }
    ZoltPlayerLeaderboard* GetLeaderboardComponent() const { return m_leaderboard.get(); }

protected:
    CQVLive();
    ~CQVLive() override;
    friend class LazyInstance<CQVLive>;

private:
    void CreateServerConfig();
    void CreateLogin();
    void CreateUser();
    void CreateFriends();
    void CreateMessage();
    void CreateLeaderboard();
    // The front's current request when it is an in-progress request of network 5 and the type;
    // null otherwise.
    static SNSRequest* Current(int32_t type);
    static void CompleteCurrent(int32_t type);
    // Fails the front's current request when it is an in-progress request of network 5: the
    // platform's answers are never another network's.
    static void FailCurrent(const std::string& text);
    // Fails the in-progress request with the error's text, or before the configuration queues
    // the failed configuration request.
    void ReportError(int functionId, int errorId, bool exempt);
    void OnLoggedIn();
    void OnFriendsList();
    void OnAvatarDownloaded();
    void OnLeaderboardRows();

    static LazyInstance<CQVLive> instance;

    std::unique_ptr<ZoltPlayerSereverConfig> m_serverConfig;
    std::unique_ptr<ZoltPlayerLogin> m_login;
    std::unique_ptr<ZoltPlayerUser> m_user;
    std::unique_ptr<ZoltPlayerUserFriend> m_friends;
    std::unique_ptr<ZoltPlayerMessage> m_message;
    std::unique_ptr<ZoltPlayerLeaderboard> m_leaderboard;
    char m_userName[CredentialCapacity] = {};
    char m_password[CredentialCapacity] = {};
    char m_uid[UidCapacity] = {};
    uint32_t m_pgi = 0;
    std::string m_infoUdid;
    std::string m_infoD;
    bool m_infoFree = false;
    std::string m_infoL;
    int m_messageType = 0;
    std::unique_ptr<char[]> m_registerEmail;
    std::unique_ptr<char[]> m_registerCountry;
    bool m_registerEF = false;
    bool m_friendAdded = false;
    int m_action = ActionNone;
    int m_pendingAction = ActionNone;
    int m_requestState = RequestIdle;
    int m_errorID = 0;
    int m_lastFunctionID = 0;
    bool m_isConfigured = false;
};
