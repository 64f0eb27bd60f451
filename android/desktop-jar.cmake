# The Java side of the bridge for the desktop program: the classes shared with the phone app plus the
# desktop platform, compiled with the JDK into <build>/threeboards-bridge.jar.
include(UseJava)
set(THREEBOARDS_APP_NAME "Three Boards")
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/BuildInfo.java.in
               ${CMAKE_BINARY_DIR}/android-generated/com/threeboards/game/BuildInfo.java @ONLY)
set(_bridge_java ${CMAKE_CURRENT_LIST_DIR}/app/src/main/java/com/threeboards/game)
set(_desktop_java ${CMAKE_CURRENT_LIST_DIR}/desktop/java/com/threeboards/game/desktop)
add_jar(threeboards_bridge_jar
  SOURCES
    ${_bridge_java}/PlatformServices.java
    ${_bridge_java}/JniAndroidFunc.java
    ${_bridge_java}/StatisticsLog.java
    ${_desktop_java}/DesktopBridge.java
    ${_desktop_java}/DesktopPlatform.java
    ${_desktop_java}/LogServerSettings.java
    ${CMAKE_BINARY_DIR}/android-generated/com/threeboards/game/BuildInfo.java
  OUTPUT_NAME threeboards-bridge
  OUTPUT_DIR ${CMAKE_BINARY_DIR}
)
set(THREEBOARDS_BRIDGE_JAR ${CMAKE_BINARY_DIR}/threeboards-bridge.jar)
