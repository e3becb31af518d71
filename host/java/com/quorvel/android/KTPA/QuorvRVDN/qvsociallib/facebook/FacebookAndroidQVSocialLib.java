package com.quorvel.android.KTPA.QuorvRVDN.qvsociallib.facebook;

import tarnwick.host.HostCalls;

/**
 * The host's social-network library: seven static methods and the library's exports for it.
 *
 * <p>Login_facade, PostToWall_facade and GetMyInfo answer from a thread of their own when the
 * answer "FacebookAndroidQVSocialLib.[method].answer" is set: "complete", "not complete",
 * "fail", "data" (the text set as "FacebookAndroidQVSocialLib.GetMyInfo.data") or "never";
 * after "FacebookAndroidQVSocialLib.delayMs" milliseconds (10 unless set). A completed login
 * logs the user in and Logout logs out, unless "FacebookAndroidQVSocialLib.IsLoggedIn" is set.
 */
public final class FacebookAndroidQVSocialLib {
    private static final String PREFIX = "FacebookAndroidQVSocialLib.";
    private static final int DEFAULT_DELAY_MS = 10;
    private static volatile boolean loggedIn;

    private FacebookAndroidQVSocialLib() {}

    public static void Init() { HostCalls.record(PREFIX + "Init"); }

    public static void SetAppId(String appId) { HostCalls.record(PREFIX + "SetAppId", appId); }

    public static void Login_facade() {
        HostCalls.record(PREFIX + "Login_facade");
        answerLater("Login_facade", true);
    }

    public static void Logout() {
        HostCalls.record(PREFIX + "Logout");
        loggedIn = false;
    }

    public static boolean IsLoggedIn() {
        HostCalls.record(PREFIX + "IsLoggedIn");
        return HostCalls.bool(PREFIX + "IsLoggedIn", loggedIn);
    }

    public static void GetMyInfo() {
        HostCalls.record(PREFIX + "GetMyInfo");
        answerLater("GetMyInfo", false);
    }

    public static void PostToWall_facade(String a, String b, String c, String d, String e) {
        HostCalls.record(PREFIX + "PostToWall_facade", a, b, c, d, e);
        answerLater("PostToWall_facade", false);
    }

    /** Forgets the login (tests start logged out). */
    public static void resetLogin() { loggedIn = false; }

    private static void answerLater(String method, boolean isLogin) {
        String answer = HostCalls.text(PREFIX + method + ".answer", "never");
        if (answer.equals("never"))
            return;
        int delay = HostCalls.integer(PREFIX + "delayMs", DEFAULT_DELAY_MS);
        String data = HostCalls.text(PREFIX + "GetMyInfo.data", "");
        Thread thread = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException ignored) {
                return;
            }
            switch (answer) {
            case "complete":
                if (isLogin)
                    loggedIn = true;
                nativeOnFBDialogDidComplete();
                break;
            case "not complete":
                nativeOnFBDialogDidNotComplete();
                break;
            case "fail":
                nativeOnFBFailWithError();
                break;
            case "data":
                nativeOnFBDataLoad(data);
                break;
            default:
                break;
            }
        }, "FacebookAnswer-" + method);
        thread.setDaemon(true);
        thread.start();
    }

    public static native void nativeInit();

    public static native void nativeOnFBDialogDidComplete();

    public static native void nativeOnFBDialogDidNotComplete();

    public static native void nativeOnFBDataLoad(String data);

    public static native void nativeOnFBFailWithError();
}
