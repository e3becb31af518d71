#pragma once
// Calls into the host's social-network library class, used by the social front's network
// wrapper. Each takes the calling thread's environment from the thread-attachment layer and
// does nothing (answering 0) when the environment, the class or the method is missing; the
// class and its methods are looked up by the class's nativeInit export.

void facebookAndroidQVSocialLib_setAppId(const char* appId);
void facebookAndroidQVSocialLib_init();
void facebookAndroidQVSocialLib_login();
void facebookAndroidQVSocialLib_logout();
int facebookAndroidQVSocialLib_isLoggedIn();
void facebookAndroidQVSocialLib_getMyInfo();
void facebookAndroidQVSocialLib_postToWall(const char* a, const char* b, const char* c,
                                           const char* d, const char* e);

// Hands these calls, the application-data path, the connectivity test and the reset of the
// game's touches to the social networks; the glue installs them before the social front is
// first made.
void InstallFacebookSocialHooks();
