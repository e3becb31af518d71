package com.quorvel.android.KTPA.QuorvRVDN.installer;

/** The host's installer: names the preference store the storage utility reads. */
public final class GameInstaller {
    public static String mPreferencesName = "QuorvRVDNPrefs";

    private GameInstaller() {}
}
