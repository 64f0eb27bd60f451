package com.threeboards.game;

/**
 * The static methods the native game calls, and the native call-back it offers.
 * Each call goes to the platform installed at start-up; before that, calls are ignored.
 */
public final class JniAndroidFunc {
    private static volatile PlatformServices platform;

    private JniAndroidFunc() {}

    /** Installs the platform that answers every call from now on. */
    public static void install(PlatformServices services) {
        platform = services;
    }

    public static void sendStatistics(String name, String payload) {
        PlatformServices p = platform;
        if (p != null) p.sendStatistics(name, payload);
    }

    public static void openUrl(String url) {
        PlatformServices p = platform;
        if (p != null) p.openUrl(url);
    }

    public static String getAndroidVal(String name) {
        PlatformServices p = platform;
        String value = p == null ? null : p.getValue(name);
        return value == null ? "" : value;
    }

    public static void shareToWX(int scene, int kind, String text, String picturePath) {
        PlatformServices p = platform;
        if (p != null) p.share(scene, kind, text, picturePath);
    }

    public static void exitGame(String reason) {
        PlatformServices p = platform;
        if (p != null) p.exitGame(reason);
    }

    public static void gameEnded() {
        PlatformServices p = platform;
        if (p != null) p.gameEnded();
    }

    public static void sendEvent(String text) {
        PlatformServices p = platform;
        if (p != null) p.sendEvent(text);
    }

    public static void showToast(String message) {
        PlatformServices p = platform;
        if (p != null) p.showToast(message);
    }

    public static String[] getAllFileName(String folder, String suffix) {
        PlatformServices p = platform;
        String[] names = p == null ? null : p.listAssets(folder, suffix);
        return names == null ? new String[0] : names;
    }

    /** Ends the game when keepRunning is false; true leaves it running. Any thread. */
    public static native void gameEnd(boolean keepRunning);
}
