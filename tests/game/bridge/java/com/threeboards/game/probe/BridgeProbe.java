package com.threeboards.game.probe;

import com.threeboards.game.JniAndroidFunc;
import com.threeboards.game.StatisticsLog;

/** Calls the game's native methods from a Java thread of its own, as the application does. */
public final class BridgeProbe {
    private BridgeProbe() {}

    /**
     * Sends sentBefore records named "Early", configures the log client, then sends count records named
     * name ("0", "1", ...), all from one thread.
     */
    public static void initAndSendFromJavaThread(String url, String key, String name, int count, int sentBefore)
            throws InterruptedException {
        Thread thread = new Thread(() -> {
            for (int i = 0; i < sentBefore; i++) StatisticsLog.nativeSendLog("Early", Integer.toString(i), "");
            StatisticsLog.nativeInit(url, "&probe=1", key);
            for (int i = 0; i < count; i++) StatisticsLog.nativeSendLog(name, Integer.toString(i), "");
        });
        thread.start();
        thread.join();
    }

    /** The text with a basketball emoji (written in UTF-16 here) appended. */
    public static String withBall(String text) {
        return text + "\uD83C\uDFC0";
    }

    public static void gameEndFromJavaThread(boolean keepRunning) throws InterruptedException {
        Thread thread = new Thread(() -> JniAndroidFunc.gameEnd(keepRunning));
        thread.start();
        thread.join();
    }
}
