package com.threeboards.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ClipData;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.util.Log;
import android.widget.Toast;

import androidx.core.content.FileProvider;

import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** The bridge on a phone: the activity's package data, intents and dialogs. */
public final class AndroidPlatform implements PlatformServices {
    private static final String TAG = "ThreeBoards";
    private static final String WECHAT = "com.tencent.mm";
    /** The FileProvider of the manifest: the application id followed by this. */
    private static final String SHARE_AUTHORITY_SUFFIX = ".share";
    private final Activity activity;

    public AndroidPlatform(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void sendStatistics(String name, String payload) {
        Log.i(TAG, "event " + name + " " + payload);
    }

    @Override
    public void openUrl(String url) {
        activity.runOnUiThread(() -> {
            Intent intent = new Intent(Intent.ACTION_VIEW, Uri.parse(url));
            intent.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
            try {
                activity.startActivity(intent);
            } catch (RuntimeException e) {
                Log.w(TAG, "no application opens " + url, e);
            }
        });
    }

    @Override
    public String getValue(String name) {
        try {
            if ("appname".equals(name)) {
                return activity.getApplicationInfo().loadLabel(activity.getPackageManager()).toString();
            }
            if ("version".equals(name)) {
                PackageInfo info = activity.getPackageManager().getPackageInfo(activity.getPackageName(), 0);
                return info.versionName == null ? "" : info.versionName;
            }
        } catch (PackageManager.NameNotFoundException e) {
            Log.w(TAG, "no package information", e);
        }
        return "";
    }

    /**
     * Hands the picture to WeChat (or, without it, to the system's chooser) as a content:// address
     * of the app's FileProvider with a read grant: other apps cannot open a file:// path of ours.
     */
    @Override
    public void share(int scene, int kind, String text, String picturePath) {
        activity.runOnUiThread(() -> {
            Uri picture;
            try {
                picture = FileProvider.getUriForFile(activity,
                        activity.getPackageName() + SHARE_AUTHORITY_SUFFIX, new File(picturePath));
            } catch (IllegalArgumentException e) {
                Log.w(TAG, "cannot share " + picturePath, e);
                return;
            }
            Intent intent = new Intent(Intent.ACTION_SEND);
            intent.setType("image/jpeg");
            intent.putExtra(Intent.EXTRA_TEXT, text);
            intent.putExtra(Intent.EXTRA_STREAM, picture);
            intent.setClipData(ClipData.newRawUri(null, picture));
            intent.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            Intent wechat = new Intent(intent).setPackage(WECHAT);
            boolean hasWechat = wechat.resolveActivity(activity.getPackageManager()) != null;
            try {
                activity.startActivity(hasWechat ? wechat
                        : Intent.createChooser(intent, activity.getString(R.string.share_title)));
            } catch (RuntimeException e) {
                Log.w(TAG, "sharing is not available", e);
            }
        });
    }

    /** Asks before quitting; either answer goes to the native gameEnd (false: quit now). */
    @Override
    public void exitGame(String reason) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setMessage(R.string.exit_question)
                .setPositiveButton(R.string.exit_quit, (dialog, which) -> JniAndroidFunc.gameEnd(false))
                .setNegativeButton(R.string.exit_stay, (dialog, which) -> JniAndroidFunc.gameEnd(true))
                .setOnCancelListener(dialog -> JniAndroidFunc.gameEnd(true))
                .show());
    }

    /** The native side has ended the engine: the activity finishes instead of showing a dead surface. */
    @Override
    public void gameEnded() {
        activity.runOnUiThread(() -> {
            if (!activity.isFinishing()) activity.finish();
        });
    }

    @Override
    public void sendEvent(String text) {
        Log.i(TAG, "event " + text);
    }

    @Override
    public void showToast(String message) {
        activity.runOnUiThread(() -> Toast.makeText(activity, message, Toast.LENGTH_SHORT).show());
    }

    @Override
    public String[] listAssets(String folder, String suffix) {
        try {
            String[] all = activity.getAssets().list(folder);
            List<String> names = new ArrayList<>();
            for (String name : all == null ? new String[0] : all) {
                if (suffix == null || name.endsWith(suffix)) names.add(name);
            }
            String[] sorted = names.toArray(new String[0]);
            Arrays.sort(sorted);
            return sorted;
        } catch (IOException e) {
            Log.w(TAG, "cannot list assets in " + folder, e);
            return new String[0];
        }
    }
}
