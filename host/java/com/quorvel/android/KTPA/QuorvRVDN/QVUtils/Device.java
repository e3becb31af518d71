package com.quorvel.android.KTPA.QuorvRVDN.QVUtils;

import tarnwick.host.HostCalls;

/** The host's device facts. */
public final class Device {
    private Device() {}

    public static String getUserAgent() {
        HostCalls.record("Device.getUserAgent");
        return HostCalls.text("Device.getUserAgent", "");
    }
}
