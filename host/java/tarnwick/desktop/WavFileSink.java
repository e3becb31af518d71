package tarnwick.desktop;

import android.media.AudioTrack;
import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * The desktop host's loudspeaker: what the library writes to its audio track goes into a WAV
 * file (16-bit stereo, 32000 Hz), whose sizes are brought up to date after every write so that
 * the file is whole at any time.
 */
public final class WavFileSink implements AudioTrack.Sink {
    private static final int SAMPLE_RATE = 32000;
    private static final short CHANNELS = 2;
    private static final short BITS = 16;
    private static final int HEADER_BYTES = 44;
    private static final int RIFF_SIZE_OFFSET = 4;
    private static final int DATA_SIZE_OFFSET = 40;

    private final RandomAccessFile file;
    private long dataBytes;

    public WavFileSink(String path) throws IOException { this(Paths.get(path)); }

    WavFileSink(Path path) throws IOException {
        file = new RandomAccessFile(path.toFile(), "rw");
        file.setLength(0);
        file.write(header());
    }

    private static byte[] header() {
        ByteBuffer b = ByteBuffer.allocate(HEADER_BYTES).order(ByteOrder.LITTLE_ENDIAN);
        b.put("RIFF".getBytes()).putInt(HEADER_BYTES - 8).put("WAVE".getBytes());
        b.put("fmt ".getBytes()).putInt(16).putShort((short)1).putShort(CHANNELS);
        b.putInt(SAMPLE_RATE).putInt(SAMPLE_RATE * CHANNELS * BITS / 8);
        b.putShort((short)(CHANNELS * BITS / 8)).putShort(BITS);
        b.put("data".getBytes()).putInt(0);
        return b.array();
    }

    @Override
    public synchronized void write(byte[] data, int offset, int length) {
        try {
            file.seek(HEADER_BYTES + dataBytes);
            file.write(data, offset, length);
            dataBytes += length;
            writeSize(RIFF_SIZE_OFFSET, HEADER_BYTES - 8 + dataBytes);
            writeSize(DATA_SIZE_OFFSET, dataBytes);
        } catch (IOException e) {
            System.err.println("host: audio.wav: " + e.getMessage());
        }
    }

    private void writeSize(int offset, long value) throws IOException {
        file.seek(offset);
        file.write(
            ByteBuffer.allocate(4).order(ByteOrder.LITTLE_ENDIAN).putInt((int)value).array());
    }
}
