package tarnwick.host;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The record of every call the library makes into the host stand-ins, and the answers those
 * stand-ins give. Tests and the desktop host set answers by call name ("Game.getSDFolder") and
 * read the calls back; a call without a set answer gets the stand-in's default.
 */
public final class HostCalls {
    /** One recorded call: its name, its arguments as texts and the calling thread. */
    public static final class Call {
        public final String name;
        public final String[] args;
        public final String thread;

        Call(String name, String[] args, String thread) {
            this.name = name;
            this.args = args;
            this.thread = thread;
        }

        @Override
        public String toString() {
            return name + "(" + String.join(", ", args) + ")";
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final Map<String, Object> answers = new HashMap<>();
    private static boolean echo;
    /** Made about 30 times a second while sound plays: recorded, but not echoed. */
    private static final String QUIET = "AudioTrack.write";
    /**
     * Calls made by the dozen at each start and pause (the billing bundles, the reminders):
     * echoed only when the log level (TARNWICK_LOG_LEVEL, as the library reads it) is verbose.
     */
    private static final String[] VERBOSE = {"Bundle.", "InAppBilling.",
                                             "C2DMAndroidUtils.SendPushToMyself",
                                             "C2DMAndroidUtils.DeletePush"};
    private static final boolean verboseLevel = isVerbose(System.getenv("TARNWICK_LOG_LEVEL"));

    private HostCalls() {}

    public static void record(String name, Object... args) {
        String[] texts = new String[args.length];
        for (int i = 0; i < args.length; i++)
            texts[i] = text(args[i]);
        Call call = new Call(name, texts, Thread.currentThread().getName());
        synchronized (HostCalls.class) { calls.add(call); }
        if (echo && !name.equals(QUIET) && (verboseLevel || !isVerboseCall(name)))
            System.err.println("host: " + (carriesSecrets(name) ? name + "(withheld)" : call));
    }

    private static boolean isVerbose(String level) {
        return level != null &&
            (level.startsWith("V") || level.startsWith("v") || level.equals("2"));
    }

    private static boolean isVerboseCall(String name) {
        for (String prefix : VERBOSE)
            if (name.startsWith(prefix))
                return true;
        return false;
    }

    /** Calls whose arguments may hold credentials, tokens or purchase data: the log shows none. */
    private static boolean carriesSecrets(String name) {
        String lower = name.toLowerCase();
        for (String word : new String[] {"credential", "token", "password", "payload", "purchase"})
            if (lower.contains(word))
                return true;
        return false;
    }

    private static String text(Object value) {
        if (value == null)
            return "null";
        if (value instanceof byte[])
            return Arrays.toString((byte[])value);
        return value.toString();
    }

    /**
     * Loads a native library for the host classes' class loader (System.load binds a library to
     * its caller's loader, which native code calling it directly does not have).
     */
    public static void loadLibrary(String path) { System.load(path); }

    /** Prints every call to stderr as it is recorded (the desktop host's log). */
    public static synchronized void setEcho(boolean on) { echo = on; }

    public static synchronized int count(String name) {
        int n = 0;
        for (Call c : calls)
            if (c.name.equals(name))
                n++;
        return n;
    }

    public static synchronized int total() { return calls.size(); }

    /**
     * The arguments of the index-th call of that name (-1: the last), joined by '|'; null when
     * none.
     */
    public static synchronized String args(String name, int index) {
        Call c = find(name, index);
        return c == null ? null : String.join("|", c.args);
    }

    /** The thread that made the index-th call of that name (-1: the last); null when none. */
    public static synchronized String thread(String name, int index) {
        Call c = find(name, index);
        return c == null ? null : c.thread;
    }

    private static Call find(String name, int index) {
        List<Call> named = new ArrayList<>();
        for (Call c : calls)
            if (c.name.equals(name))
                named.add(c);
        if (index < 0)
            index += named.size();
        return index >= 0 && index < named.size() ? named.get(index) : null;
    }

    /** Forgets the recorded calls; the answers stay. */
    public static synchronized void clear() { calls.clear(); }

    /** Forgets the calls and the answers. */
    public static synchronized void reset() {
        calls.clear();
        answers.clear();
    }

    public static synchronized void set(String name, Object value) { answers.put(name, value); }

    public static void setText(String name, String value) { set(name, value); }

    public static void setInt(String name, int value) { set(name, value); }

    public static void setLong(String name, long value) { set(name, value); }

    public static void setFloat(String name, float value) { set(name, value); }

    public static void setBoolean(String name, boolean value) { set(name, value); }

    public static synchronized Object answer(String name) { return answers.get(name); }

    public static String text(String name, String fallback) {
        Object v = answer(name);
        return v == null ? fallback : v.toString();
    }

    public static int integer(String name, int fallback) {
        Object v = answer(name);
        return v instanceof Number ? ((Number)v).intValue() : fallback;
    }

    public static long longValue(String name, long fallback) {
        Object v = answer(name);
        return v instanceof Number ? ((Number)v).longValue() : fallback;
    }

    public static float floatValue(String name, float fallback) {
        Object v = answer(name);
        return v instanceof Number ? ((Number)v).floatValue() : fallback;
    }

    public static boolean bool(String name, boolean fallback) {
        Object v = answer(name);
        return v instanceof Boolean ? (Boolean)v : fallback;
    }
}
