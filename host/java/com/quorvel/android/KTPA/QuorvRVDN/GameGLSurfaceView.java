package com.quorvel.android.KTPA.QuorvRVDN;

/** The host's surface view: its exports run on the UI thread. */
public class GameGLSurfaceView {
    public native void nativePause();

    public native void nativeResume();

    public native void nativepauseGS();

    public native void nativeOnTouch(int action, int x, int y, int pointerId);
}
