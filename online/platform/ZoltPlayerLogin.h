#pragma once
// The platform component that registers players, logs them in and out, keeps the login alive
// and answers the login-side queries: lobby servers, the server time stamp, the product list and
// the push-notification settings.
#include "online/platform/ZoltPlayerWebComponent.h"

#include <cstdint>
#include <string>
#include <vector>

class ZoltPlayerLogin : public ZoltPlayerWebComponent {
public:
    static constexpr int RegisterFunction = 11;
    static constexpr int LoginFunction = 15;
    static constexpr int KeepAliveFunction = 16;
    static constexpr int LogoutFunction = 17;
    static constexpr int ApnsInfoFunction = 83;
    static constexpr int ProductInfoFunction = 95;
    static constexpr int LobbyServerFunction = 107;
    static constexpr int InvitationLobbyFunction = 108;
    static constexpr int ServerTimeStampFunction = 127;
    // Client codes: a success without the required keys, a login without name or password.
    static constexpr int MissingReplyFields = 40;
    static constexpr int MissingUserName = 46;
    static constexpr int MissingPassword = 47;
    // Server codes that carry extra texts.
    static constexpr int RegisterUidTaken = 48;
    static constexpr int LoginRefusedWithTexts = 206;
    static constexpr uint32_t KeepAliveIntervalMs = 90000;
    static constexpr int TokenExpiryScale = 60;
    static constexpr int ApnsAddressLength = 31;
    static constexpr int ApnsTextLength = 255;
    static constexpr int RegisterUidLength = 15;
    static constexpr int SidLength = 127;
    static constexpr int ProductRecordLength = 511;
    static constexpr int ProductNameLength = 255;
    static constexpr int NoProductValue = -1;

    ZoltPlayerLogin();
    ~ZoltPlayerLogin() override;

    int SendLogin(const char* userName, const char* password, const char* udid, int o,
                  const char* d, const char* language, bool qvlive, const char* sid);
    int sendRegister(const char* userName, const char* password, const char* email,
                     const char* country, bool ef, const char* udid, bool o, const char* d,
                     bool qvlive);
    int SendLogout();
    int SendKeepAlive();
    int SendGetServerTimeStamp();
    int SendGetLobbyServer();
    int SendGetLobbyServerWithGameCenter(const char* user, const char* hu, const char* version);
    int SendGameInvitationGetLobbyServer(const char* cn);
    int SendGetProductInfo(const char* l);
    int SendGetAPNSInfo(int t);

    // Due while logged in, no request waits, and the interval has passed.
    bool ShouldSendKeepAlive() const;
    void KeepAlive();
    void Update() override;
    int OnUpdateSuccess(int functionId) override;
    int OnUpdateFailure(int functionId) override;

    const char* getAPNSIP() const { return apnsIp.c_str(); }
    unsigned getAPNSPort() const { return apnsPort; }
    const char* getAPNSFeedBackIP() const { return apnsFeedBackIp.c_str(); }
    unsigned getAPNSFeedBackPort() const { return apnsFeedBackPort; }
    const char* getAPNSPublicPemPath() const { return apnsPublicPemPath.c_str(); }
    const char* getAPNSPrivateKeyPemPath() const { return apnsPrivateKeyPemPath.c_str(); }
    const char* getAPNSPrivateKeyPassword() const { return apnsPrivateKeyPassword.c_str(); }
    int getProductListCount() const { return static_cast<int>(products.size()); }
    int getProductPGI(int index) const;
    int getProductID(int index) const;
    // Null outside the list.
    const char* getProductName(int index) const;

    int m_t = 0;
    bool m_isLoggedIn = false;
    int64_t m_lastSendTime = 0;
    std::string m_userNumber;
    std::string m_userName;
    std::string m_language;
    std::string m_gct;
    std::string m_registerUid;
    std::string m_token;
    uint32_t m_tokenExpiry = 0;
    std::string m_sid;
    std::string m_loginFailureText1;
    std::string m_loginFailureText2;
    int64_t m_serverTimeStamp = 0;

private:
    struct Product {
        int pgi = 0;
        int id = 0;
        std::string name;
    };

    int ReadLogin();
    void ReadApnsInfo();
    void ReadProductList();
    bool HasProduct(int index) const;

    std::string apnsIp;
    unsigned apnsPort = 0;
    std::string apnsFeedBackIp;
    unsigned apnsFeedBackPort = 0;
    std::string apnsPublicPemPath;
    std::string apnsPrivateKeyPemPath;
    std::string apnsPrivateKeyPassword;
    std::vector<Product> products;
};
