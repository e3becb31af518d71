package tarnwick.desktop;

import android.media.AudioTrack;
import com.quorvel.android.KTPA.QuorvRVDN.Game;
import com.quorvel.android.KTPA.QuorvRVDN.GameGLSurfaceView;
import com.quorvel.android.KTPA.QuorvRVDN.GameRenderer;
import com.quorvel.android.KTPA.QuorvRVDN.PushNotification.C2DMAndroidUtils;
import com.quorvel.android.KTPA.QuorvRVDN.iab.InAppBilling;
import com.quorvel.android.KTPA.QuorvRVDN.qvsociallib.facebook.FacebookAndroidQVSocialLib;
import java.io.File;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.atomic.AtomicBoolean;
import tarnwick.host.HostCalls;

/**
 * The Android host's shape on Linux. The renderer thread makes an EGL OpenGL ES 2.0 surface
 * current, calls GameRenderer.nativeInit with its size and then nativeRender once per frame; the
 * UI thread plays a script of pause, resume, focus, keys and touches, holding each call back
 * while the library reports that a tick is running. Chosen frames are saved as PNG.
 *
 * <p>Under the frame clock (the default) the renderer draws as fast as it can, ends each frame
 * with the library's frame clock (the frame's audio, then the time one frame on) and waits for
 * the UI thread between frames: the commands between two waits land after the frame the script
 * reached and before the next, so every run is the same. "clock realtime" paces the renderer to
 * the wall clock instead. TARNWICK_CLOCK, when set, replaces the script's clock setting.
 *
 * <p>Usage: DesktopHost SCRIPT [OUT_DIR]. The library (libtarnwick.so) and the surface helper
 * (libtarnwick_desktop.so) are found on java.library.path; the folders the host reports are
 * TARNWICK_SD_GAME_FOLDER and TARNWICK_DATA_FOLDER (defaults OUT_DIR/sdcard and OUT_DIR/data).
 * Exports the library does not have yet are skipped with one log line each.
 */
public final class DesktopHost {
    private static final String VERSION = "1.0.3";

    private final HostScript script;
    private final Path out;
    private final GameRenderer renderer = new GameRenderer();
    private final GameGLSurfaceView view = new GameGLSurfaceView();
    private final Object lock = new Object();
    private final AtomicBoolean loseContext = new AtomicBoolean();
    private final Set<String> missing = new HashSet<>();
    private boolean paused;
    private boolean finished;
    private int drawn;
    // Under the frame clock, the frames the UI thread lets the renderer draw.
    private int released;
    private int saved;
    private String failure;
    // The offer wall's and the pricing service's stand-ins, when the script uses them.
    private ServiceStandIns standIns;

    private DesktopHost(HostScript script, Path out) {
        this.script = script;
        this.out = out;
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 1) {
            System.err.println("usage: DesktopHost SCRIPT [OUT_DIR]");
            System.exit(2);
        }
        HostScript script = HostScript.read(Paths.get(args[0]));
        String clock = System.getenv("TARNWICK_CLOCK");
        if (clock != null && !clock.isEmpty())
            script.clock(clock);
        Path out = Paths.get(args.length > 1 ? args[1] : "out").toAbsolutePath();
        System.exit(new DesktopHost(script, out).run());
    }

    private static void log(String text) { System.err.println("desktop: " + text); }

    private static String folder(String variable, Path fallback) {
        String value = System.getenv(variable);
        File dir = value != null && !value.isEmpty() ? new File(value) : fallback.toFile();
        dir.mkdirs();
        return dir.getAbsolutePath();
    }

    /** Runs one export; false (logged once per name) when the library does not have it. */
    private boolean call(String name, Runnable export) {
        try {
            export.run();
            return true;
        } catch (UnsatisfiedLinkError e) {
            synchronized (missing) {
                if (missing.add(name))
                    log("the library has no " + name + " yet");
            }
            return false;
        }
    }

    private void answerAsTheDevice() {
        String sd = folder("TARNWICK_SD_GAME_FOLDER", out.resolve("sdcard"));
        String data = folder("TARNWICK_DATA_FOLDER", out.resolve("data"));
        HostCalls.set("Game.getSDFolder", sd);
        HostCalls.set("Game.GetPhoneManufacturer", "Tarnwick");
        HostCalls.set("Game.GetPhoneModel", "Desktop host");
        HostCalls.set("Game.GetPhoneCPUName", System.getProperty("os.arch"));
        HostCalls.set("Game.GetPhoneCPUFreq", 1200000.0f);
        HostCalls.set("Game.GetPhoneGPUName", "Mesa");
        HostCalls.set("SUtils.getPreferenceString.SDFolder", sd);
        HostCalls.set("SUtils.getSaveFolder", data);
        HostCalls.set("Device.getUserAgent", "TarnwickDesktop/" + VERSION);
        // Online: the demo's services run on the loopback.
        HostCalls.setInt("Game.IsInternetAvaliable", 1);
        log("SD folder " + sd + ", data folder " + data);
        // The script's answers go over the device's own.
        for (Map.Entry<String, Object> a : script.answers.entrySet()) {
            HostCalls.set(a.getKey(), a.getValue());
            log("answer " + a.getKey() + " = " + a.getValue());
        }
        // The store's products, as the billing stand-in lists them, and its purchase answer.
        for (Map.Entry<String, List<String>> page : script.billingPages.entrySet()) {
            InAppBilling.setPageText(page.getKey(), String.join("\n", page.getValue()));
            log("billing page " + page.getKey() + ": " + String.join(", ", page.getValue()));
        }
        if (script.billingResult != null) {
            InAppBilling.setPurchaseResult(script.billingResult);
            log("billing result " + script.billingResult);
        }
    }

    /** The services' stand-ins on the loopback, named to the library before the game starts. */
    private boolean startStandIns() {
        if (!script.serviceStandIns)
            return true;
        try {
            standIns = new ServiceStandIns(DesktopHost::log);
        } catch (IOException e) {
            log("failed: the service stand-ins: " + e.getMessage());
            return false;
        }
        String host = standIns.host();
        if (!call("ServiceStandIns.nativeSetHosts",
                  () -> ServiceStandIns.nativeSetHosts(host, host)))
            return true;
        log("offer wall and pricing stand-ins at " + host);
        return true;
    }

    /** What the library plays goes to out/audio.wav, beside the frames. */
    private void keepAudio() {
        try {
            AudioTrack.setSink(new WavFileSink(out.resolve("audio.wav")));
        } catch (IOException e) {
            log("audio.wav: " + e.getMessage());
        }
    }

    private int run() throws InterruptedException {
        out.toFile().mkdirs();
        keepAudio();
        System.loadLibrary("tarnwick_desktop");
        System.loadLibrary("tarnwick");
        HostCalls.setEcho(true);
        answerAsTheDevice();
        log("screen " + script.width + " x " + script.height + ", surface " + surfaceWidth() +
            " x " + surfaceHeight() + ", " + script.frames + " frames at " + script.fps +
            " fps, saving " + script.saves);
        if (script.frameClock) {
            log("frame clock from " + script.clockStart + " s");
            // Frames come faster than real time: the track takes them without waiting.
            HostCalls.set("AudioTrack.blocking", false);
            call("FrameClock.nativeStart",
                 () -> FrameClock.nativeStart(script.clockStart, script.fps));
        } else {
            log("real-time clock");
        }

        if (!startStandIns())
            return 1;

        // What the activity does before its surface exists.
        call("Game.nativeInit", Game::nativeInit);
        call("Game.nativeGetInfo",
             ()
                 -> Game.nativeGetInfo("desktop", "desktop-device", "linux", "tarnwick",
                                       "00:00:00:00:00:00"));
        call("C2DMAndroidUtils.nativeInit", C2DMAndroidUtils::nativeInit);
        call("FacebookAndroidQVSocialLib.nativeInit", FacebookAndroidQVSocialLib::nativeInit);
        call("InAppBilling.nativeInit", () -> InAppBilling.nativeInit(new Object()));

        Thread render = new Thread(this::renderLoop, "GLThread");
        render.start();
        playScript();
        render.join();
        if (standIns != null)
            standIns.close();
        if (failure != null) {
            log("failed: " + failure);
            return 1;
        }
        log("done: " + drawn + " frames, " + saved + " saved, " + HostCalls.total() +
            " host calls");
        return 0;
    }

    // The renderer thread.
    private void renderLoop() {
        DesktopSurface surface;
        try {
            surface = new DesktopSurface(surfaceWidth(), surfaceHeight());
        } catch (IllegalStateException e) {
            finish(e.getMessage());
            return;
        }
        surface.makeCurrent();
        surface.clear(0, 0, 0);
        surfaceCreated();
        final long frameNs = 1_000_000_000L / Math.max(1, script.fps);
        long next = System.nanoTime();
        while (true) {
            synchronized (lock) {
                while (heldBack() && !finished)
                    waitOn();
                if (drawn >= script.frames)
                    break;
            }
            if (loseContext.getAndSet(false)) {
                log("context lost: re-creating the EGL context");
                if (!surface.recreateContext()) {
                    finish("could not re-create the EGL context");
                    surface.destroy();
                    return;
                }
                surface.clear(0, 0, 0);
                surfaceCreated();
            }
            if (!call("GameRenderer.nativeRender", renderer::nativeRender))
                surface.clear(0.1f, 0.1f, 0.12f);
            if (script.frameClock) {
                call("FrameClock.nativeEndFrame", FrameClock::nativeEndFrame);
                // The store's stand-in answers on its own thread, as a device's store does; under
                // the frame clock its answers are all in before the next frame.
                settleBilling();
            }
            // The services' stand-ins answer what the frame sent before the next frame.
            settleStandIns();
            int frame;
            synchronized (lock) {
                frame = ++drawn;
                lock.notifyAll();
            }
            if (script.saves.contains(frame)) {
                String path = out.resolve(String.format("frame_%04d.png", frame)).toString();
                if (surface.writePng(path)) {
                    saved++;
                    log("saved " + path);
                } else {
                    log("could not save " + path);
                }
            }
            surface.swap();
            if (!script.frameClock)
                next = paceTo(next + frameNs);
        }
        call("GameRenderer.nativeDestroy", renderer::nativeDestroy);
        surface.destroy();
        finish(null);
    }

    private void settleBilling() {
        try {
            InAppBilling.awaitSettled();
        } catch (Exception e) {
            finish("the billing stand-in did not settle: " + e);
        }
    }

    private void settleStandIns() {
        if (standIns == null)
            return;
        try {
            standIns.settle();
        } catch (IOException e) {
            log("stand-ins: " + e.getMessage());
        }
    }

    /** Under the lock: paused, or under the frame clock not yet let through by the UI thread. */
    private boolean heldBack() {
        return paused || (script.frameClock && drawn >= released && drawn < script.frames);
    }

    // As the device's host does, the game draws into a surface of its virtual resolution that
    // the screen shows scaled: 480 x 320 on a 480 x 320 screen, 960 x 640 on any other.
    private boolean smallScreen() {
        int longSide = Math.max(script.width, script.height);
        int shortSide = Math.min(script.width, script.height);
        return longSide == 480 && shortSide == 320;
    }

    private int surfaceWidth() { return smallScreen() ? 480 : 960; }

    private int surfaceHeight() { return smallScreen() ? 320 : 640; }

    private void surfaceCreated() {
        call("GameRenderer.nativeInit",
             () -> renderer.nativeInit(0, script.width, script.height, VERSION));
    }

    private void finish(String error) {
        synchronized (lock) {
            failure = error;
            finished = true;
            lock.notifyAll();
        }
    }

    private void waitOn() {
        try {
            lock.wait();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Real time: sleeps until due, or starts again from now when late; the next start. */
    private static long paceTo(long due) {
        long wait = due - System.nanoTime();
        if (wait <= 0)
            return System.nanoTime();
        sleepNs(wait);
        return due;
    }

    private static void sleepNs(long ns) {
        try {
            Thread.sleep(ns / 1_000_000L, (int)(ns % 1_000_000L));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    // The UI thread (the main thread here).
    private void playScript() {
        for (String[] c : script.commands) {
            synchronized (lock) {
                if (finished)
                    return;
            }
            switch (c[0]) {
            case "wait":
                waitFrames(Integer.parseInt(c[1]));
                break;
            case "sleep": {
                int frames = Integer.parseInt(c[1]);
                if (script.frameClock)
                    call("FrameClock.nativeSkip", () -> FrameClock.nativeSkip(frames));
                else
                    sleepNs(frames * 1_000_000_000L / Math.max(1, script.fps));
                break;
            }
            case "pause":
                deliver("pause", "GameGLSurfaceView.nativePause", view::nativePause);
                synchronized (lock) { paused = true; }
                break;
            case "resume":
                deliver("resume", "GameGLSurfaceView.nativeResume", view::nativeResume);
                synchronized (lock) {
                    paused = false;
                    lock.notifyAll();
                }
                break;
            case "lose-context":
                log("ui: the surface will be re-created");
                loseContext.set(true);
                break;
            case "focus":
                deliver("focus", "GameGLSurfaceView.nativeResume", view::nativeResume);
                break;
            case "pause-game":
                deliver("pause-game", "GameGLSurfaceView.nativepauseGS", view::nativepauseGS);
                break;
            case "touch": {
                int id = c.length > 4 ? Integer.parseInt(c[4]) : 0;
                int action = c[1].equals("down") ? (id == 0 ? 1 : 4)
                             : c[1].equals("up") ? (id == 0 ? 0 : 3)
                                                 : (id == 0 ? 2 : 5);
                int x = Integer.parseInt(c[2]);
                int y = Integer.parseInt(c[3]);
                deliver("touch " + c[1] + " " + x + " " + y + " " + id,
                        "GameGLSurfaceView.nativeOnTouch",
                        () -> view.nativeOnTouch(action, x, y, id));
                break;
            }
            case "key": {
                int code = Integer.parseInt(c[2]);
                if (c[1].equals("down"))
                    deliver("key down " + code, "Game.nativeOnKeyDown",
                            () -> Game.nativeOnKeyDown(code));
                else
                    deliver("key up " + code, "Game.nativeOnKeyUp", () -> Game.nativeOnKeyUp(code));
                break;
            }
            case "orientation": {
                float angle = Float.parseFloat(c[1]);
                deliver("orientation " + angle, "Game.nativeOrientation",
                        () -> Game.nativeOrientation(0, angle, 0));
                break;
            }
            case "keyboard": {
                int on = Integer.parseInt(c[1]);
                deliver("keyboard " + on, "Game.nativeKeyboardEnabled",
                        () -> Game.nativeKeyboardEnabled(on));
                break;
            }
            case "pricing":
            case "offerwall":
                standInCommand(c);
                break;
            default:
                break;
            }
        }
        synchronized (lock) {
            if (paused) {
                log("ui: the script ended paused; resuming");
                paused = false;
                lock.notifyAll();
            }
        }
        waitFrames(Integer.MAX_VALUE);
    }

    /** A pricing or offerwall line, between the frames the script reached. */
    private void standInCommand(String[] c) {
        int frame;
        synchronized (lock) { frame = drawn; }
        log("ui: " + String.join(" ", c) + " after frame " + frame);
        if (c[0].equals("offerwall"))
            standIns.award(Integer.parseInt(c[2]));
        else if (c[1].equals("item"))
            standIns.setPrice(Integer.parseInt(c[2]), c[3], Integer.parseInt(c[4]));
        else if (c[1].equals("sale"))
            standIns.startSale(Integer.parseInt(c[2]), Integer.parseInt(c[3]));
        else
            standIns.endSale(Integer.parseInt(c[2]));
    }

    private void waitFrames(int count) {
        synchronized (lock) {
            int target = (int)Math.min((long)drawn + count, script.frames);
            released = Math.max(released, target);
            lock.notifyAll();
            while (drawn < target && !finished)
                waitOn();
        }
    }

    /** Delivers one UI call once no tick is running, as the Android host does. */
    private void deliver(String what, String name, Runnable export) {
        int[] canInterrupt = {1};
        while (call("Game.nativeCanInterrupt", () -> canInterrupt[0] = Game.nativeCanInterrupt()) &&
               canInterrupt[0] == 0)
            Thread.onSpinWait();
        int frame;
        synchronized (lock) { frame = drawn; }
        log("ui: " + what + " after frame " + frame);
        call(name, export);
    }
}
