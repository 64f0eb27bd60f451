package com.threeboards.game.desktop;

import com.threeboards.game.JniAndroidFunc;
import com.threeboards.game.StatisticsLog;

import java.nio.file.Path;
import java.nio.file.Paths;

/** Start-up of the Java side inside the desktop program; the native launcher calls start(). */
public final class DesktopBridge {
    private DesktopBridge() {}

    /**
     * Installs the desktop platform over the writable directory and the content root, then hands the
     * log server settings to the native client (nothing is posted when no address is set).
     */
    public static void start(String writableDir, String resourceRoot) {
        Path writable = Paths.get(writableDir);
        JniAndroidFunc.install(new DesktopPlatform(writable, Paths.get(resourceRoot)));
        LogServerSettings settings = LogServerSettings.load(writable, System.getenv());
        if (settings.url.isEmpty()) {
            log(LogLevel.INFO, "no log server address set: events are not posted");
            return;
        }
        log(LogLevel.INFO, "events are posted to " + settings.url);
        StatisticsLog.nativeInit(settings.url, settings.extraParams, settings.key);
    }

    /** Log levels of the native log. */
    enum LogLevel { DEBUG, INFO, WARN, ERROR }

    /** Writes one line to the game's log (module "java"). */
    static void log(LogLevel level, String message) {
        nativeLog(level.ordinal(), message);
    }

    private static native void nativeLog(int level, String message);

    /** What a desktop reports back to the player, by ordinal (the native side reads the same order). */
    enum Report { ADDRESS_NOT_OPENED, PICTURE_SAVED }

    /** Tells the player, on a toast drawn by the game, what happened to an address or a picture. */
    static void report(Report kind, String detail) {
        nativeReport(kind.ordinal(), detail == null ? "" : detail);
    }

    /** The game draws a toast card, as a phone's toast. */
    static native void nativeShowToast(String message);

    /** The game asks on a card of its own before leaving, as a phone's quit dialog. */
    static native void nativeAskBeforeLeaving();

    private static native void nativeReport(int kind, String detail);
}
