package com.threeboards.game;

/** The native event-log client: configured once at start-up, then fed log lines. Any thread. */
public final class StatisticsLog {
    private StatisticsLog() {}

    /** Creates the client with the log server address, the extra request parameters and the key. */
    public static native void nativeInit(String serverUrl, String extraParams, String key);

    /** Posts one record (name, data, extra text) through the current client, if there is one. */
    public static native void nativeSendLog(String name, String data, String extra);
}
