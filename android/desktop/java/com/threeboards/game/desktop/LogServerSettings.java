package com.threeboards.game.desktop;

import java.io.IOException;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import java.util.Properties;

/**
 * The log server settings: the environment variables THREEBOARDS_LOG_URL, THREEBOARDS_LOG_PARAMS and
 * THREEBOARDS_LOG_KEY, each one falling back to the keys url, params and key of "logserver.properties"
 * in the writable directory. An empty address means no posting.
 */
final class LogServerSettings {
    static final String FILE_NAME = "logserver.properties";

    final String url;
    final String extraParams;
    final String key;

    private LogServerSettings(String url, String extraParams, String key) {
        this.url = url;
        this.extraParams = extraParams;
        this.key = key;
    }

    static LogServerSettings load(Path writableDir, Map<String, String> environment) {
        Properties file = new Properties();
        Path path = writableDir.resolve(FILE_NAME);
        if (Files.isRegularFile(path)) {
            try (Reader reader = Files.newBufferedReader(path, StandardCharsets.UTF_8)) {
                file.load(reader);
            } catch (IOException | IllegalArgumentException e) {
                DesktopBridge.log(DesktopBridge.LogLevel.WARN, "cannot read " + path + ": " + e.getMessage());
            }
        }
        return new LogServerSettings(
                pick(environment, "THREEBOARDS_LOG_URL", file, "url"),
                pick(environment, "THREEBOARDS_LOG_PARAMS", file, "params"),
                pick(environment, "THREEBOARDS_LOG_KEY", file, "key"));
    }

    private static String pick(Map<String, String> environment, String variable, Properties file, String name) {
        String value = environment.get(variable);
        if (value == null) value = file.getProperty(name, "");
        return value.trim();
    }
}
