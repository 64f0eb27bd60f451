package com.threeboards.game;

import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;

/**
 * The one activity: SDL's window, input and main thread, running the native game in
 * libthreeboards.so (SDL_main).
 */
public final class GameActivity extends SDLActivity {
    private static final String TAG = "ThreeBoards";

    /** SDL's libraries first; the last one holds SDL_main. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "threeboards"};
    }

    /** SDL_main's one argument: the app's internal files directory, the game's writable directory. */
    @Override
    protected String[] getArguments() {
        return new String[] {getFilesDir().getAbsolutePath()};
    }

    @Override
    protected void onCreate(Bundle state) {
        JniAndroidFunc.install(new AndroidPlatform(this));
        // Loads the libraries; SDL's thread (and with it the game's first event) starts later.
        super.onCreate(state);
        try {
            StatisticsLog.startOnce(BuildConfig.LOG_SERVER_URL, BuildConfig.LOG_SERVER_PARAMS,
                    BuildConfig.LOG_SERVER_KEY);
        } catch (UnsatisfiedLinkError e) {
            Log.e(TAG, "the native library did not load", e);
        }
    }
}
