package com.threeboards.game;

/** The native event-log client: configured once at start-up, then fed log lines. Any thread. */
public final class StatisticsLog {
    private static boolean started;

    private StatisticsLog() {}

    /**
     * Configures the client the first time it is called in this process, before the game sends its
     * first event; later calls (the activity made again) keep the running client. An empty address
     * configures nothing, so no event is posted.
     */
    public static synchronized void startOnce(String serverUrl, String extraParams, String key) {
        if (started) return;
        started = true;
        if (serverUrl == null || serverUrl.isEmpty()) return;
        nativeInit(serverUrl, extraParams == null ? "" : extraParams, key == null ? "" : key);
    }

    /** Creates the client with the log server address, the extra request parameters and the key. */
    public static native void nativeInit(String serverUrl, String extraParams, String key);

    /** Posts one record (name, data, extra text) through the current client, if there is one. */
    public static native void nativeSendLog(String name, String data, String extra);
}
