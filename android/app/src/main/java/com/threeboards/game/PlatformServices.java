package com.threeboards.game;

/** What the bridge does differently on each platform; JniAndroidFunc forwards every call here. */
public interface PlatformServices {
    /** Records one analytics event; returns at once. */
    void sendStatistics(String name, String payload);

    /** Shows the address outside the game. */
    void openUrl(String url);

    /** The application's value for a name ("appname", "version"); "" when there is none. */
    String getValue(String name);

    /** Hands a picture file and a text to the platform's sharing. */
    void share(int scene, int kind, String text, String picturePath);

    /** Starts the exit flow; it ends with JniAndroidFunc.gameEnd. */
    void exitGame(String reason);

    void gameEnded();

    void sendEvent(String text);

    void showToast(String message);

    /** Names of the files in an asset folder that end with the given text, sorted. */
    String[] listAssets(String folder, String suffix);
}
