#pragma once
// What the social networks need of the host, installed by the glue: the calls into the host's
// Facebook library, the path of a file in the application-data folder, the connectivity test
// and the reset of the game's touches once the last share is done. Until the glue installs them
// (and in unit tests that install none) the calls do nothing, a path is the bare file name and
// the device counts as offline.
#include <string>

struct SNSHostHooks {
    void (*facebookSetAppId)(const char* appId) = nullptr;
    void (*facebookInit)() = nullptr;
    void (*facebookLogin)() = nullptr;
    void (*facebookLogout)() = nullptr;
    int (*facebookIsLoggedIn)() = nullptr;
    void (*facebookGetMyInfo)() = nullptr;
    void (*facebookPostToWall)(const char*, const char*, const char*, const char*,
                               const char*) = nullptr;
    std::string (*makeDataPath)(const char* name) = nullptr;
    int (*isInternetAvailable)() = nullptr;
    void (*clearTouches)() = nullptr;
};

// Logic thread, before the front is created.
void SetSNSHostHooks(const SNSHostHooks& hooks);
const SNSHostHooks& GetSNSHostHooks();

// The calls, each falling back as above when its hook is missing.
void SNSHostFacebookSetAppId(const char* appId);
void SNSHostFacebookInit();
void SNSHostFacebookLogin();
void SNSHostFacebookLogout();
int SNSHostFacebookIsLoggedIn();
void SNSHostFacebookGetMyInfo();
void SNSHostFacebookPostToWall(const char* a, const char* b, const char* c, const char* d,
                               const char* e);
std::string SNSHostDataPath(const char* name);
bool SNSHostIsInternetAvailable();
void SNSHostClearTouches();
