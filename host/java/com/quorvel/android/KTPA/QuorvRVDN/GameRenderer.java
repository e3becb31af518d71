package com.quorvel.android.KTPA.QuorvRVDN;

/** The host's renderer: its exports run on the renderer thread. */
public class GameRenderer {
    public native void nativeInit(int manufacturer, int width, int height, String version);

    public native void nativeResize(int width, int height);

    public native void nativeRender();

    public native void nativeDestroy();

    public native void nativeLowMemory(int level);
}
