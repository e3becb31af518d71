package tarnwick.desktop;

/**
 * The library's frame clock (app/android/FrameClockExports.cpp): the game's wall clock moves one
 * frame per rendered frame from a fixed start, and its audio is mixed per frame on the renderer
 * thread, so a scripted run gives the same frames and sound on every run.
 */
final class FrameClock {
    private FrameClock() {}

    /** Before the game starts: the clock at startSeconds, moving 1 / fps seconds a frame. */
    static native void nativeStart(long startSeconds, int fps);

    /** After each rendered frame, on the renderer thread: its audio, then the clock on. */
    static native void nativeEndFrame();

    /** Frames of time that pass without rendering (the application in the background). */
    static native void nativeSkip(int frames);
}
