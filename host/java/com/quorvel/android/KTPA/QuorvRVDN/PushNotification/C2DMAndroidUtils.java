package com.quorvel.android.KTPA.QuorvRVDN.PushNotification;

import android.os.Bundle;
import tarnwick.host.HostCalls;

/**
 * The host's push-notification service: sixteen static methods in the order the library looks
 * them up, recorded under "C2DMAndroidUtils.name".
 */
public final class C2DMAndroidUtils {
    private static int nextMessage;

    private C2DMAndroidUtils() {}

    public static int HasPushNotification() {
        HostCalls.record("C2DMAndroidUtils.HasPushNotification");
        return HostCalls.integer("C2DMAndroidUtils.HasPushNotification", 0);
    }

    public static int LaunchGamebyNotification() {
        HostCalls.record("C2DMAndroidUtils.LaunchGamebyNotification");
        return HostCalls.integer("C2DMAndroidUtils.LaunchGamebyNotification", 0);
    }

    public static void ResetNotificationStatus() {
        HostCalls.record("C2DMAndroidUtils.ResetNotificationStatus");
    }

    public static void ResetLaunchStatus() {
        HostCalls.record("C2DMAndroidUtils.ResetLaunchStatus");
    }

    public static void EnableDisablePushNotifications(int on) {
        HostCalls.record("C2DMAndroidUtils.EnableDisablePushNotifications", on);
    }

    public static void ShowAlert() { HostCalls.record("C2DMAndroidUtils.ShowAlert"); }

    public static String GetTokenID() {
        HostCalls.record("C2DMAndroidUtils.GetTokenID");
        return HostCalls.text("C2DMAndroidUtils.GetTokenID", "");
    }

    public static String GetUserID() {
        HostCalls.record("C2DMAndroidUtils.GetUserID");
        return HostCalls.text("C2DMAndroidUtils.GetUserID", "");
    }

    public static String SendPush(Bundle bundle, String a, String b) {
        HostCalls.record("C2DMAndroidUtils.SendPush", bundle, a, b);
        return HostCalls.text("C2DMAndroidUtils.SendPush", "");
    }

    /** Schedules a local notification; answers a fresh message id unless one is set. */
    public static String SendPushToMyself(Bundle bundle, String delaySeconds, String tag) {
        HostCalls.record("C2DMAndroidUtils.SendPushToMyself", bundle, delaySeconds, tag);
        synchronized (C2DMAndroidUtils.class) {
            return HostCalls.text("C2DMAndroidUtils.SendPushToMyself", "message-" + ++nextMessage);
        }
    }

    public static void SetOfflineUserCredential(String a, String b) {
        HostCalls.record("C2DMAndroidUtils.SetOfflineUserCredential", a, b);
    }

    public static void SetOnlineUserCredential(String a, String b) {
        HostCalls.record("C2DMAndroidUtils.SetOnlineUserCredential", a, b);
    }

    public static int SetOfflineDeviceCredential() {
        HostCalls.record("C2DMAndroidUtils.SetOfflineDeviceCredential");
        return HostCalls.integer("C2DMAndroidUtils.SetOfflineDeviceCredential", 1);
    }

    public static int DeletePush(String messageId) {
        HostCalls.record("C2DMAndroidUtils.DeletePush", messageId);
        return HostCalls.integer("C2DMAndroidUtils.DeletePush", 1);
    }

    public static Bundle GetBundleData() {
        HostCalls.record("C2DMAndroidUtils.GetBundleData");
        Object b = HostCalls.answer("C2DMAndroidUtils.GetBundleData");
        return b instanceof Bundle ? (Bundle)b : new Bundle();
    }

    public static String GetVestrelToken(String a, String b, String c) {
        HostCalls.record("C2DMAndroidUtils.GetVestrelToken", a, b, c);
        return HostCalls.text("C2DMAndroidUtils.GetVestrelToken", "");
    }

    public static native void nativeInit();
}
