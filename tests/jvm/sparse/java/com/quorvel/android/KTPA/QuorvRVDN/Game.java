package com.quorvel.android.KTPA.QuorvRVDN;

import tarnwick.host.HostCalls;

/** A host game class that lacks every method but two, for the guarded wrappers. */
public final class Game {
    private Game() {}

    public static String GetPhoneManufacturer() {
        HostCalls.record("Game.GetPhoneManufacturer");
        return HostCalls.text("Game.GetPhoneManufacturer", null);
    }

    public static String getSDFolder() {
        HostCalls.record("Game.getSDFolder");
        return HostCalls.text("Game.getSDFolder", null);
    }
}
