package tarnwick.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;

/**
 * A desktop host run: its settings and the UI thread's commands, one per line, '#' starts a
 * comment.
 *
 * <pre>
 * size W H             surface size (800 480)
 * fps N                frames per second of the clock (60)
 * clock SECONDS        the frame clock (the default), starting at SECONDS since 1970
 *                      (1800000000): the game's time moves 1 / fps seconds per rendered frame,
 *                      frames are drawn as fast as the machine allows, the audio is mixed per
 *                      frame and every UI command lands after the frame its wait reached, so
 *                      each run gives the same frames and sound
 * clock realtime       the wall clock: the renderer paces itself to fps, the audio is written by
 *                      its own thread and the UI thread races the renderer, as on a device
 * frames N             frames to render before the host stops (300)
 * save N N ...         frames to save as PNG (counted from 1)
 * wait N               UI thread: wait until the renderer has drawn N more frames
 * sleep N              UI thread: N frames of time pass (N / fps seconds) without a frame
 *                      drawn under the frame clock (the application in the background); in
 *                      real time the UI thread sleeps that long
 * pause | resume       the surface view's pause and resume (the renderer stops while paused)
 * lose-context         the renderer's next frame re-creates the EGL context and re-inits
 * focus                a resume without a pause: the window gained focus
 * pause-game           the surface view's game suspension
 * touch down|move|up X Y [ID]
 * key down|up CODE
 * orientation ANGLE
 * keyboard 0|1
 * answer NAME VALUE    a stand-in's answer ("Game.GetPhoneLanguage 1"), set before the start:
 *                      true and false, whole numbers and numbers with a point take their type,
 *                      anything else (the rest of the line) is text
 * billing page CATEGORY ID|NAME|DESCRIPTION|AMOUNT|PRICE|CURRENCY
 *                      an item of the billing stand-in's page of CATEGORY, set before the start
 *                      (each line adds one in order)
 * billing result CODE  the result the billing stand-in answers every purchase request with
 * pricing item ID coin|cash PRICE
 *                      UI thread: the pricing stand-in's list prices the service's item ID
 * pricing sale ID REBATE
 *                      UI thread: from here on the pricing stand-in's answers hold a sale of
 *                      REBATE percent on item ID
 * pricing end ID       UI thread: from here on the answers leave the sale of item ID out
 * offerwall award N    UI thread: an award of N stars waits on the offer wall's stand-in until
 *                      the game collects it at its next check (a level load, a restored context)
 * </pre>
 *
 * <p>Commands before the first wait land before the first frame. A script with a pricing or
 * offerwall line runs the two stand-ins (ServiceStandIns) and names them to the library as the
 * services' hosts.
 */
final class HostScript {
    static final long DEFAULT_CLOCK_START = 1_800_000_000L;
    static final String REALTIME = "realtime";

    int width = 800;
    int height = 480;
    int fps = 60;
    int frames = 300;
    boolean frameClock = true;
    long clockStart = DEFAULT_CLOCK_START;
    final TreeSet<Integer> saves = new TreeSet<>();
    final List<String[]> commands = new ArrayList<>();
    final Map<String, Object> answers = new LinkedHashMap<>();
    /** The billing stand-in's pages: a category's items, one text line each. */
    final Map<String, List<String>> billingPages = new LinkedHashMap<>();
    /** The billing stand-in's answer to a purchase request; null answers none. */
    Integer billingResult;
    /** A pricing or offerwall line asks for the service stand-ins. */
    boolean serviceStandIns;

    static HostScript read(Path path) throws IOException {
        HostScript script = new HostScript();
        int number = 0;
        for (String line : Files.readAllLines(path)) {
            number++;
            int hash = line.indexOf('#');
            if (hash >= 0)
                line = line.substring(0, hash);
            line = line.trim();
            if (line.isEmpty())
                continue;
            String[] words = line.split("\\s+");
            try {
                script.take(words);
            } catch (RuntimeException e) {
                throw new IOException(path + ":" + number + ": bad line '" + line + "'", e);
            }
        }
        return script;
    }

    private void take(String[] w) {
        switch (w[0]) {
        case "size":
            width = Integer.parseInt(w[1]);
            height = Integer.parseInt(w[2]);
            break;
        case "fps":
            fps = Integer.parseInt(w[1]);
            break;
        case "frames":
            frames = Integer.parseInt(w[1]);
            break;
        case "clock":
            clock(w[1]);
            break;
        case "save":
            for (int i = 1; i < w.length; i++)
                saves.add(Integer.parseInt(w[i]));
            break;
        case "sleep":
            if (Integer.parseInt(w[1]) < 0)
                throw new IllegalArgumentException("sleep " + w[1]);
            commands.add(w);
            break;
        case "wait":
        case "orientation":
        case "keyboard":
            Integer.parseInt(w[1]);
            commands.add(w);
            break;
        case "pause":
        case "resume":
        case "lose-context":
        case "focus":
        case "pause-game":
            commands.add(w);
            break;
        case "touch":
            if (!w[1].matches("down|move|up"))
                throw new IllegalArgumentException(w[1]);
            Integer.parseInt(w[2]);
            Integer.parseInt(w[3]);
            if (w.length > 4)
                Integer.parseInt(w[4]);
            commands.add(w);
            break;
        case "key":
            if (!w[1].matches("down|up"))
                throw new IllegalArgumentException(w[1]);
            Integer.parseInt(w[2]);
            commands.add(w);
            break;
        case "answer":
            if (w.length < 3)
                throw new IllegalArgumentException("answer NAME VALUE");
            answers.put(w[1], value(String.join(" ", Arrays.copyOfRange(w, 2, w.length))));
            break;
        case "pricing":
            if (w.length == 5 && w[1].equals("item")) {
                Integer.parseInt(w[2]);
                if (!w[3].matches("coin|cash"))
                    throw new IllegalArgumentException(w[3]);
                Integer.parseInt(w[4]);
            } else if (w.length == 4 && w[1].equals("sale")) {
                Integer.parseInt(w[2]);
                int rebate = Integer.parseInt(w[3]);
                if (rebate < 0 || rebate > 100)
                    throw new IllegalArgumentException("rebate " + w[3]);
            } else if (w.length == 3 && w[1].equals("end")) {
                Integer.parseInt(w[2]);
            } else {
                throw new IllegalArgumentException(
                    "pricing item ID coin|cash PRICE | pricing sale ID REBATE | pricing end ID");
            }
            serviceStandIns = true;
            commands.add(w);
            break;
        case "offerwall":
            if (w.length != 3 || !w[1].equals("award") || Integer.parseInt(w[2]) <= 0)
                throw new IllegalArgumentException("offerwall award N");
            serviceStandIns = true;
            commands.add(w);
            break;
        case "billing":
            if (w.length >= 4 && w[1].equals("page")) {
                billingPages.computeIfAbsent(w[2], c -> new ArrayList<>())
                    .add(String.join(" ", Arrays.copyOfRange(w, 3, w.length)));
            } else if (w.length == 3 && w[1].equals("result")) {
                billingResult = Integer.parseInt(w[2]);
            } else {
                throw new IllegalArgumentException(
                    "billing page CATEGORY ITEM | billing result CODE");
            }
            break;
        default:
            throw new IllegalArgumentException(w[0]);
        }
    }

    /** A clock setting: "realtime" or the frame clock's start in seconds. */
    void clock(String value) {
        if (value.equals(REALTIME)) {
            frameClock = false;
            return;
        }
        long start = Long.parseLong(value);
        if (start < 0)
            throw new IllegalArgumentException("clock " + value);
        frameClock = true;
        clockStart = start;
    }

    /** An answer's value: a boolean, an int, a float or the text itself. */
    static Object value(String text) {
        if (text.equals("true") || text.equals("false"))
            return Boolean.valueOf(text);
        if (text.matches("-?\\d+")) {
            try {
                return Integer.valueOf(text);
            } catch (NumberFormatException e) {
                return text; // beyond an int: text
            }
        }
        if (text.matches("-?\\d+\\.\\d*"))
            return Float.valueOf(text);
        return text;
    }
}
