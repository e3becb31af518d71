package android.media;

import java.io.ByteArrayOutputStream;
import tarnwick.host.HostCalls;

/**
 * The host's stand-in for the platform's streaming audio track: 16-bit stereo at 32000 frames a
 * second. Every call is recorded ("AudioTrack.write" by its length only); written bytes go to a
 * sink (an in-memory capture unless the host sets another). While playing, a play head moves on
 * in real time, and a write waits, its monitor released, while more than the track's buffer lies
 * ahead of it. "AudioTrack.getMinBufferSize" answers the minimum buffer (default 8192 bytes),
 * "AudioTrack.fail" makes the constructor throw, "AudioTrack.blocking" false stops the waits.
 */
public class AudioTrack {
    public static final int PLAYSTATE_STOPPED = 1;
    public static final int PLAYSTATE_PAUSED = 2;
    public static final int PLAYSTATE_PLAYING = 3;
    private static final long FRAMES_PER_SECOND = 32000;
    private static final long BYTES_PER_FRAME = 4;
    private static final long NANOS_PER_SECOND = 1_000_000_000L;
    private static final int DEFAULT_MIN_BUFFER = 8192;

    /** Where the written bytes go. */
    public interface Sink {
        void write(byte[] data, int offset, int length);
    }

    private static final ByteArrayOutputStream capture = new ByteArrayOutputStream();
    private static final Sink captureSink =
        (data, offset, length) -> capture.write(data, offset, length);
    private static Sink sink = captureSink;
    private static long underruns;

    private final int bufferBytes;
    private int playState = PLAYSTATE_STOPPED;
    private long bytesWritten;
    // The play head: bytes played before the last start, and when that start was.
    private long playedBefore;
    private long playStartNanos;
    // Played with nothing pending: the head starts with the next write.
    private boolean starved;

    public static synchronized void setSink(Sink replacement) { sink = replacement; }

    /** Written bytes go nowhere (long runs that only count). */
    public static synchronized void discardWrites() { sink = (data, offset, length) -> {}; }

    /** Back to the in-memory capture. */
    public static synchronized void captureWrites() { sink = captureSink; }

    /** The bytes the capture sink received since the last clear. */
    public static synchronized byte[] captured() { return capture.toByteArray(); }

    /** Times a write found the play head past the end of what was written. */
    public static synchronized long underruns() { return underruns; }

    public static synchronized void clearCapture() {
        capture.reset();
        underruns = 0;
    }

    private static synchronized void deliver(byte[] data, int offset, int length) {
        sink.write(data, offset, length);
    }

    private static synchronized void countUnderrun() { underruns++; }

    public static int getMinBufferSize(int sampleRate, int channelConfig, int audioFormat) {
        HostCalls.record("AudioTrack.getMinBufferSize", sampleRate, channelConfig, audioFormat);
        return HostCalls.integer("AudioTrack.getMinBufferSize", DEFAULT_MIN_BUFFER);
    }

    public AudioTrack(int streamType, int sampleRate, int channelConfig, int audioFormat,
                      int bufferSizeInBytes, int mode) {
        HostCalls.record("AudioTrack.<init>", streamType, sampleRate, channelConfig, audioFormat,
                         bufferSizeInBytes, mode);
        if (HostCalls.bool("AudioTrack.fail", false))
            throw new IllegalStateException("the track could not be created");
        bufferBytes = bufferSizeInBytes;
    }

    public synchronized void play() {
        HostCalls.record("AudioTrack.play");
        if (playState != PLAYSTATE_PLAYING) {
            playStartNanos = System.nanoTime();
            playState = PLAYSTATE_PLAYING;
            starved = playedBefore >= bytesWritten;
        }
        notifyAll();
    }

    public synchronized void pause() {
        HostCalls.record("AudioTrack.pause");
        halt(PLAYSTATE_PAUSED);
    }

    public synchronized void stop() {
        HostCalls.record("AudioTrack.stop");
        halt(PLAYSTATE_STOPPED);
    }

    public synchronized void release() {
        HostCalls.record("AudioTrack.release");
        halt(PLAYSTATE_STOPPED);
    }

    public synchronized int getPlayState() {
        HostCalls.record("AudioTrack.getPlayState");
        return playState;
    }

    public int write(byte[] audioData, int offsetInBytes, int sizeInBytes) {
        HostCalls.record("AudioTrack.write", sizeInBytes);
        deliver(audioData, offsetInBytes, sizeInBytes);
        boolean blocking = HostCalls.bool("AudioTrack.blocking", true);
        synchronized (this) {
            if (playState == PLAYSTATE_PLAYING && (starved || rawHead() > bytesWritten)) {
                // The head ran out of data: it waited at the end of what was written.
                if (!starved)
                    countUnderrun();
                starved = false;
                playedBefore = bytesWritten;
                playStartNanos = System.nanoTime();
            }
            bytesWritten += sizeInBytes;
            // A paused or stopped track takes the data without waiting: nothing would free room.
            while (blocking && playState == PLAYSTATE_PLAYING &&
                   bytesWritten - head() > bufferBytes) {
                long aheadBytes = bytesWritten - head() - bufferBytes;
                long waitMs =
                    Math.max(1, aheadBytes * 1000 / (FRAMES_PER_SECOND * BYTES_PER_FRAME));
                try {
                    wait(waitMs);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
            }
        }
        return sizeInBytes;
    }

    private void halt(int state) {
        if (playState == PLAYSTATE_PLAYING)
            playedBefore = head();
        playState = state;
        notifyAll();
    }

    private long rawHead() {
        if (playState != PLAYSTATE_PLAYING)
            return playedBefore;
        long elapsed = System.nanoTime() - playStartNanos;
        return playedBefore + elapsed * FRAMES_PER_SECOND / NANOS_PER_SECOND * BYTES_PER_FRAME;
    }

    private long head() { return Math.min(rawHead(), bytesWritten); }
}
