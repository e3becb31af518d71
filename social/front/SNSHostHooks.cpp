/*
 * Forwards each host call through one process-wide table of function pointers, testing the pointer
 * first so that callers need no check of their own. Access takes no lock, so installing and
 * calling must not overlap.
 */
#include "social/front/SNSHostHooks.h"

namespace {
SNSHostHooks installed;
}

void SetSNSHostHooks(const SNSHostHooks& hooks) {
    // Replaces the whole table: a hook left null in the new one is no longer installed.
    installed = hooks;
}

const SNSHostHooks& GetSNSHostHooks() {
    return installed;
}

void SNSHostFacebookSetAppId(const char* appId) {
    if (installed.facebookSetAppId) installed.facebookSetAppId(appId);
}

void SNSHostFacebookInit() {
    if (installed.facebookInit) installed.facebookInit();
}

void SNSHostFacebookLogin() {
    if (installed.facebookLogin) installed.facebookLogin();
}

void SNSHostFacebookLogout() {
    if (installed.facebookLogout) installed.facebookLogout();
}

int SNSHostFacebookIsLoggedIn() {
    return installed.facebookIsLoggedIn ? installed.facebookIsLoggedIn() : 0;
}

void SNSHostFacebookGetMyInfo() {
    if (installed.facebookGetMyInfo) installed.facebookGetMyInfo();
}

void SNSHostFacebookPostToWall(const char* a, const char* b, const char* c, const char* d,
                               const char* e) {
    if (installed.facebookPostToWall) installed.facebookPostToWall(a, b, c, d, e);
}

std::string SNSHostDataPath(const char* name) {
    // The fallback builds a string from the name, so the name must not be null.
    return installed.makeDataPath ? installed.makeDataPath(name) : std::string(name);
}

bool SNSHostIsInternetAvailable() {
    // Any nonzero answer counts as online.
    return installed.isInternetAvailable && installed.isInternetAvailable() != 0;
}

void SNSHostClearTouches() {
    if (installed.clearTouches) installed.clearTouches();
}
