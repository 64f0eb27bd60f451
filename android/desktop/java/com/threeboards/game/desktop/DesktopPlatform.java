package com.threeboards.game.desktop;

import com.threeboards.game.BuildInfo;
import com.threeboards.game.PlatformServices;

import java.io.IOException;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;

/**
 * The bridge on a desktop: events go to "events.log" in the writable directory, addresses to the
 * desktop's opener, shared pictures into its "share" folder.
 */
final class DesktopPlatform implements PlatformServices {
    static final String EVENTS_FILE = "events.log";
    static final String SHARE_FOLDER = "share";
    /** The opener program; the system property lets a test put a recorder in its place. */
    private static final String OPENER = System.getProperty("threeboards.opener", "xdg-open");

    private final Path writableDir;
    private final Path resourceRoot;

    DesktopPlatform(Path writableDir, Path resourceRoot) {
        this.writableDir = writableDir;
        this.resourceRoot = resourceRoot.toAbsolutePath().normalize();
    }

    /** Appends "time name payload" (seconds since 1970), one event per line. */
    @Override
    public synchronized void sendStatistics(String name, String payload) {
        String line = (System.currentTimeMillis() / 1000) + " " + oneLine(name)
                + (payload == null || payload.isEmpty() ? "" : " " + oneLine(payload)) + "\n";
        try {
            Files.createDirectories(writableDir);
            try (Writer out = Files.newBufferedWriter(writableDir.resolve(EVENTS_FILE), StandardCharsets.UTF_8,
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND)) {
                out.write(line);
            }
        } catch (IOException e) {
            DesktopBridge.log(DesktopBridge.LogLevel.WARN, "cannot write " + EVENTS_FILE + ": " + e.getMessage());
        }
    }

    /**
     * Runs the opener with the address as its one argument, never through a shell. When the address
     * is refused, the opener cannot start or it ends with a failure, the player is told.
     */
    @Override
    public void openUrl(String url) {
        String scheme = url == null ? "" : url.toLowerCase(Locale.ROOT);
        if (!scheme.startsWith("http://") && !scheme.startsWith("https://")) {
            DesktopBridge.log(DesktopBridge.LogLevel.WARN, "not opened, not a web address: " + url);
            DesktopBridge.report(DesktopBridge.Report.ADDRESS_NOT_OPENED, url);
            return;
        }
        try {
            Process opener = new ProcessBuilder(OPENER, url)
                    .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
            DesktopBridge.log(DesktopBridge.LogLevel.INFO, "opening " + url);
            opener.onExit().thenAccept(done -> {
                if (done.exitValue() == 0) return;
                DesktopBridge.log(DesktopBridge.LogLevel.WARN, OPENER + " failed (" + done.exitValue() + ") for " + url);
                DesktopBridge.report(DesktopBridge.Report.ADDRESS_NOT_OPENED, url);
            });
        } catch (IOException e) {
            DesktopBridge.log(DesktopBridge.LogLevel.WARN, "cannot run " + OPENER + ": " + e.getMessage());
            DesktopBridge.report(DesktopBridge.Report.ADDRESS_NOT_OPENED, url);
        }
    }

    @Override
    public String getValue(String name) {
        if ("appname".equals(name)) return BuildInfo.APP_NAME;
        if ("version".equals(name)) return BuildInfo.VERSION;
        return "";
    }

    /** Copies the picture into the share folder with the text beside it ("<picture>.txt"). */
    @Override
    public void share(int scene, int kind, String text, String picturePath) {
        try {
            Path picture = Path.of(picturePath);
            Path folder = writableDir.resolve(SHARE_FOLDER);
            Files.createDirectories(folder);
            Path copy = folder.resolve(picture.getFileName());
            Files.copy(picture, copy, StandardCopyOption.REPLACE_EXISTING);
            Path note = folder.resolve(picture.getFileName() + ".txt");
            Files.write(note, (text == null ? "" : text).getBytes(StandardCharsets.UTF_8));
            DesktopBridge.log(DesktopBridge.LogLevel.INFO, "shared " + copy + " with its text in " + note);
            DesktopBridge.report(DesktopBridge.Report.PICTURE_SAVED, copy.toString());
        } catch (IOException | RuntimeException e) {
            DesktopBridge.log(DesktopBridge.LogLevel.WARN, "cannot share " + picturePath + ": " + e);
        }
    }

    /** Asks on a card the game draws, as a phone asks in a dialog; leaving ends the game. */
    @Override
    public void exitGame(String reason) {
        DesktopBridge.nativeAskBeforeLeaving();
    }

    @Override
    public void gameEnded() {
        DesktopBridge.log(DesktopBridge.LogLevel.INFO, "game ended");
    }

    @Override
    public void sendEvent(String text) {
        DesktopBridge.log(DesktopBridge.LogLevel.INFO, "event " + text);
    }

    @Override
    public void showToast(String message) {
        DesktopBridge.nativeShowToast(message == null ? "" : message);
    }

    /** Files of a folder under the content root; a folder outside the root lists nothing. */
    @Override
    public String[] listAssets(String folder, String suffix) {
        Path dir = resourceRoot.resolve(folder == null ? "" : folder).normalize();
        List<String> names = new ArrayList<>();
        if (!dir.startsWith(resourceRoot) || !Files.isDirectory(dir)) return new String[0];
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(dir)) {
            for (Path entry : entries) {
                String name = entry.getFileName().toString();
                if (Files.isRegularFile(entry) && (suffix == null || name.endsWith(suffix))) names.add(name);
            }
        } catch (IOException e) {
            DesktopBridge.log(DesktopBridge.LogLevel.WARN, "cannot list " + dir + ": " + e.getMessage());
        }
        Collections.sort(names);
        return names.toArray(new String[0]);
    }

    private static String oneLine(String text) {
        return text.replace('\n', ' ').replace('\r', ' ');
    }
}
