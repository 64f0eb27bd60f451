package com.threeboards.game;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Bundle;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/** The one activity: a GL surface whose renderer thread drives the native game. */
public final class GameActivity extends Activity {
    private GLSurfaceView surface;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        JniAndroidFunc.install(new AndroidPlatform(this));
        System.loadLibrary("threeboards");
        surface = new GLSurfaceView(this);
        surface.setEGLContextClientVersion(2);
        surface.setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        surface.setRenderer(new GLSurfaceView.Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {}

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                nativeSurfaceCreated(width, height);
                String url = setting("log_server_url");
                if (!url.isEmpty()) {
                    StatisticsLog.nativeInit(url, setting("log_server_params"), setting("log_server_key"));
                }
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                nativeDrawFrame();
            }
        });
        setContentView(surface);
    }

    @Override
    protected void onPause() {
        super.onPause();
        surface.queueEvent(GameActivity::nativePause);
        surface.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        surface.onResume();
        surface.queueEvent(GameActivity::nativeResume);
    }

    /** A string resource by name ("" when the application does not define it). */
    private String setting(String name) {
        int id = getResources().getIdentifier(name, "string", getPackageName());
        return id == 0 ? "" : getString(id);
    }

    private static native void nativeSurfaceCreated(int width, int height);

    private static native void nativeDrawFrame();

    private static native void nativePause();

    private static native void nativeResume();
}
