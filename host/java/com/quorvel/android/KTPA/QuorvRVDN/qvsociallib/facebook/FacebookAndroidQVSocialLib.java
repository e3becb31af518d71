package com.quorvel.android.KTPA.QuorvRVDN.qvsociallib.facebook;

import tarnwick.host.HostCalls;

/** The host's social-network library: seven static methods and the library's exports for it. */
public final class FacebookAndroidQVSocialLib {
    private FacebookAndroidQVSocialLib() {}

    public static void Init() { HostCalls.record("FacebookAndroidQVSocialLib.Init"); }

    public static void SetAppId(String appId) {
        HostCalls.record("FacebookAndroidQVSocialLib.SetAppId", appId);
    }

    public static void Login_facade() {
        HostCalls.record("FacebookAndroidQVSocialLib.Login_facade");
    }

    public static void Logout() { HostCalls.record("FacebookAndroidQVSocialLib.Logout"); }

    public static boolean IsLoggedIn() {
        HostCalls.record("FacebookAndroidQVSocialLib.IsLoggedIn");
        return HostCalls.bool("FacebookAndroidQVSocialLib.IsLoggedIn", false);
    }

    public static void GetMyInfo() { HostCalls.record("FacebookAndroidQVSocialLib.GetMyInfo"); }

    public static void PostToWall_facade(String a, String b, String c, String d, String e) {
        HostCalls.record("FacebookAndroidQVSocialLib.PostToWall_facade", a, b, c, d, e);
    }

    public static native void nativeInit();

    public static native void nativeOnFBDialogDidComplete();

    public static native void nativeOnFBDialogDidNotComplete();

    public static native void nativeOnFBDataLoad(String data);

    public static native void nativeOnFBFailWithError();
}
