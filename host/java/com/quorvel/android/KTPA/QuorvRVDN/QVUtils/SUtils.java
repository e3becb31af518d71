package com.quorvel.android.KTPA.QuorvRVDN.QVUtils;

import tarnwick.host.HostCalls;

/** The host's storage utility. */
public final class SUtils {
    private SUtils() {}

    /**
     * Answers "SUtils.getPreferenceString.KEY" when set, else "SUtils.getPreferenceString", else
     * "".
     */
    public static String getPreferenceString(String key, String store) {
        HostCalls.record("SUtils.getPreferenceString", key, store);
        String byKey = HostCalls.text("SUtils.getPreferenceString." + key, null);
        return byKey != null ? byKey : HostCalls.text("SUtils.getPreferenceString", "");
    }

    public static String getSaveFolder() {
        HostCalls.record("SUtils.getSaveFolder");
        return HostCalls.text("SUtils.getSaveFolder", "");
    }
}
