package tarnwick.desktop;

/**
 * The desktop host's drawing surface: an offscreen Mesa EGL OpenGL ES 2.0 context and surface
 * from the native helper library (libtarnwick_desktop.so). Used only on the renderer thread.
 */
final class DesktopSurface {
    private long handle;

    DesktopSurface(int width, int height) {
        handle = nativeCreate(width, height);
        String error = nativeError(handle);
        if (!error.isEmpty())
            throw new IllegalStateException("EGL surface: " + error);
    }

    boolean makeCurrent() { return nativeMakeCurrent(handle); }

    /** Destroys the context and makes a new one current, as a device that loses its context. */
    boolean recreateContext() { return nativeRecreateContext(handle); }

    void clear(float r, float g, float b) { nativeClear(handle, r, g, b); }

    void swap() { nativeSwap(handle); }

    boolean writePng(String path) { return nativeWritePng(handle, path); }

    void destroy() {
        nativeDestroy(handle);
        handle = 0;
    }

    private static native long nativeCreate(int width, int height);

    private static native String nativeError(long handle);

    private static native boolean nativeMakeCurrent(long handle);

    private static native boolean nativeRecreateContext(long handle);

    private static native void nativeClear(long handle, float r, float g, float b);

    private static native void nativeSwap(long handle);

    private static native boolean nativeWritePng(long handle, String path);

    private static native void nativeDestroy(long handle);
}
