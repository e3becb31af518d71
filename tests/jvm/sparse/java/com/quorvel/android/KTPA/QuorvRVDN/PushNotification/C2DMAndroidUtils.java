package com.quorvel.android.KTPA.QuorvRVDN.PushNotification;

import tarnwick.host.HostCalls;

/** A push host class that lacks all but two of its methods. */
public final class C2DMAndroidUtils {
    private C2DMAndroidUtils() {}

    public static int HasPushNotification() {
        HostCalls.record("C2DMAndroidUtils.HasPushNotification");
        return HostCalls.integer("C2DMAndroidUtils.HasPushNotification", 0);
    }

    public static int SetOfflineDeviceCredential() {
        HostCalls.record("C2DMAndroidUtils.SetOfflineDeviceCredential");
        return HostCalls.integer("C2DMAndroidUtils.SetOfflineDeviceCredential", 1);
    }
}
