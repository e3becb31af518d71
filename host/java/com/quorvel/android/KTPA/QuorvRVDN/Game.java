package com.quorvel.android.KTPA.QuorvRVDN;

import android.view.ViewRoot;
import tarnwick.host.HostCalls;

/**
 * The host's game class: the static methods the library calls (in the order it looks them up)
 * and the library's exports for this class. Every call is recorded in {@link HostCalls} under
 * "Game.name" and answers the value set there under the same name.
 */
public final class Game {
    private Game() {}

    public static int isZeusDevice() {
        HostCalls.record("Game.isZeusDevice");
        return HostCalls.integer("Game.isZeusDevice", 0);
    }

    public static int isDocomoZeusDevice() {
        HostCalls.record("Game.isDocomoZeusDevice");
        return HostCalls.integer("Game.isDocomoZeusDevice", 0);
    }

    public static int IsTouchPad() {
        HostCalls.record("Game.IsTouchPad");
        return HostCalls.integer("Game.IsTouchPad", 0);
    }

    public static void sendAppToBackground() { HostCalls.record("Game.sendAppToBackground"); }

    public static void Exit() { HostCalls.record("Game.Exit"); }

    public static void Pause() { HostCalls.record("Game.Pause"); }

    public static void openBrowser(String url) { HostCalls.record("Game.openBrowser", url); }

    public static int IsInternetAvaliable() {
        HostCalls.record("Game.IsInternetAvaliable");
        return HostCalls.integer("Game.IsInternetAvaliable", 0);
    }

    public static void PrintDebug(String text) { HostCalls.record("Game.PrintDebug", text); }

    public static long GetCurrentTime() {
        HostCalls.record("Game.GetCurrentTime");
        return HostCalls.longValue("Game.GetCurrentTime", System.currentTimeMillis());
    }

    public static int GetTextureFormat() {
        HostCalls.record("Game.GetTextureFormat");
        return HostCalls.integer("Game.GetTextureFormat", 0);
    }

    public static String GetPhoneManufacturer() {
        HostCalls.record("Game.GetPhoneManufacturer");
        return HostCalls.text("Game.GetPhoneManufacturer", null);
    }

    public static String GetPhoneModel() {
        HostCalls.record("Game.GetPhoneModel");
        return HostCalls.text("Game.GetPhoneModel", null);
    }

    public static String GetPhoneCPUName() {
        HostCalls.record("Game.GetPhoneCPUName");
        return HostCalls.text("Game.GetPhoneCPUName", null);
    }

    public static float GetPhoneCPUFreq() {
        HostCalls.record("Game.GetPhoneCPUFreq");
        return HostCalls.floatValue("Game.GetPhoneCPUFreq", 0.0f);
    }

    public static String GetPhoneGPUName() {
        HostCalls.record("Game.GetPhoneGPUName");
        return HostCalls.text("Game.GetPhoneGPUName", null);
    }

    public static int GetPhoneLanguage() {
        HostCalls.record("Game.GetPhoneLanguage");
        return HostCalls.integer("Game.GetPhoneLanguage", 0);
    }

    public static int getManufacture() {
        HostCalls.record("Game.getManufacture");
        return HostCalls.integer("Game.getManufacture", 0);
    }

    public static int gameLunchedfromPN() {
        HostCalls.record("Game.gameLunchedfromPN");
        return HostCalls.integer("Game.gameLunchedfromPN", 0);
    }

    public static void PostSms(String text, String link) {
        HostCalls.record("Game.PostSms", text, link);
    }

    public static void PostEmail(String subject, String body, String extraLine) {
        HostCalls.record("Game.PostEmail", subject, body, extraLine);
    }

    public static void showToast(String text) { HostCalls.record("Game.showToast", text); }

    public static void launchQVLive(int page) { HostCalls.record("Game.launchQVLive", page); }

    public static void notifyTrophy(int index) { HostCalls.record("Game.notifyTrophy", index); }

    public static void TouchTwitter() { HostCalls.record("Game.TouchTwitter"); }

    public static void TouchFacebook() { HostCalls.record("Game.TouchFacebook"); }

    public static void launchIGP(int page) { HostCalls.record("Game.launchIGP", page); }

    public static String getSDFolder() {
        HostCalls.record("Game.getSDFolder");
        return HostCalls.text("Game.getSDFolder", null);
    }

    public static void RestoreManageditems() { HostCalls.record("Game.RestoreManageditems"); }

    public static void showAds(int kind, int a, int b) {
        HostCalls.record("Game.showAds", kind, a, b);
    }

    public static void hideAds() { HostCalls.record("Game.hideAds"); }

    public static void loadFreeCash(int kind) { HostCalls.record("Game.loadFreeCash", kind); }

    public static boolean checkFreeCashReady() {
        HostCalls.record("Game.checkFreeCashReady");
        return HostCalls.bool("Game.checkFreeCashReady", false);
    }

    public static void showFreeCash() { HostCalls.record("Game.showFreeCash"); }

    public static void SetProgress(int shown) { HostCalls.record("Game.SetProgress", shown); }

    // The library's exports for this class.
    public static native void nativeInit();

    public static native void nativeRestoreitems(String id, String payload);

    public static native void nativeOrientation(float a, float angle, int c);

    public static native int nativeGetOrientation();

    public static native void nativeAccelerator(float x, float y, float z);

    public static native int nativeCanInterrupt();

    public static native void nativeGetInfo(String a, String deviceId, String c, String d,
                                            String mac);

    public static native void nativeOnKeyDown(int keyCode);

    public static native void nativeOnKeyUp(int keyCode);

    public static native int processTouchpadAsPointer(Object unused, ViewRoot viewRoot,
                                                      boolean enable);

    public static native void nativeKeyboardEnabled(int enabled);
}
