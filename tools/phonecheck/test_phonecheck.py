"""Checks of the phone-build checker: JNI names and signatures, and the faults it must catch in the app's files."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import phonecheck  # noqa: E402

ANDROID_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "android"))

BRIDGE_JAVA = """
package com.example.game;

import android.os.Bundle;

/** Comments may say native void fake(int x); without declaring it. */
public final class Jni_Bridge {
    public static native void gameEnd(boolean keepRunning);
    public static native void send(String name, byte[] data);
    public static native void send(String name);
    public static String getValue(final String name) { return "{"; }
    public static String[] list(String folder, String... more) { return new String[0]; }
    public void onCreate(Bundle state) {}
}
"""


class JniNamesTest(unittest.TestCase):
    def test_descriptors(self):
        imports = {"Bundle": "android.os.Bundle"}
        cases = [
            ("int", "I"), ("boolean", "Z"), ("void", "V"), ("long", "J"),
            ("String", "Ljava/lang/String;"), ("String[]", "[Ljava/lang/String;"), ("int...", "[I"),
            ("Bundle", "Landroid/os/Bundle;"), ("Platform", "Lcom/example/game/Platform;"),
            ("java.util.List<String>", "Ljava/util/List;"),
        ]
        for java_type, descriptor in cases:
            self.assertEqual(phonecheck.type_descriptor(java_type, "com.example.game", imports), descriptor, java_type)

    def test_declarations_and_their_symbols(self):
        cls, methods = phonecheck.parse_java(BRIDGE_JAVA, "src/Jni_Bridge.java")
        self.assertEqual(cls, "com/example/game/Jni_Bridge")
        found = {(m.name, m.signature, m.is_static, m.is_native) for m in methods}
        self.assertEqual(found, {
            ("gameEnd", "(Z)V", True, True),
            ("send", "(Ljava/lang/String;[B)V", True, True),
            ("send", "(Ljava/lang/String;)V", True, True),
            ("getValue", "(Ljava/lang/String;)Ljava/lang/String;", True, False),
            ("list", "(Ljava/lang/String;[Ljava/lang/String;)[Ljava/lang/String;", True, False),
            ("onCreate", "(Landroid/os/Bundle;)V", False, False),
        })
        symbols = set(phonecheck.native_symbols({cls: methods}))
        self.assertEqual(symbols, {
            "Java_com_example_game_Jni_1Bridge_gameEnd",
            "Java_com_example_game_Jni_1Bridge_send__Ljava_lang_String_2_3B",
            "Java_com_example_game_Jni_1Bridge_send__Ljava_lang_String_2",
        })

    def test_natives_and_exports_must_match_both_ways(self):
        declared = {"Java_a_B_run": "a.B.run()V", "Java_a_B_stop": "a.B.stop()V"}
        problems = phonecheck.compare_natives(declared, {"Java_a_B_run", "Java_a_B_old"})
        self.assertEqual(len(problems), 2)
        self.assertIn("a.B.stop()V has no exported Java_a_B_stop", problems[0])
        self.assertIn("exports Java_a_B_old", problems[1])

    def test_methods_named_by_native_code(self):
        classes = dict([phonecheck.parse_java(BRIDGE_JAVA, "Jni_Bridge.java")])
        cases = [
            ("matching call", 'call("getValue", "(Ljava/lang/String;)Ljava/lang/String;");', 0),
            ("registered native", '{const_cast<char*>("gameEnd"), const_cast<char*>("(Z)V")}', 0),
            ("wrong signature", 'call("getValue", "(I)Ljava/lang/String;");', 1),
            ("no such method", 'call("shareToWX", "(IILjava/lang/String;)V");', 1),
            ("instance method", 'call("onCreate", "(Landroid/os/Bundle;)V");', 1),
            ("commented out", '// call("missing", "()V");', 0),
        ]
        for name, call, expected in cases:
            text = 'constexpr char kBridge[] = "com/example/game/Jni_Bridge";\n' + call
            problems = phonecheck.check_references([("bridge.cpp", text)], classes)
            self.assertEqual(len(problems), expected, "%s: %s" % (name, problems))
        # A source that names none of our classes is not ours to judge (JNI calls into java/lang).
        other = 'env->FindClass("java/lang/Class"); get("getClassLoader", "()Ljava/lang/ClassLoader;");'
        self.assertEqual(phonecheck.check_references([("helper.cpp", other)], classes), [])


class ProjectCheckTest(unittest.TestCase):
    """The app's own files pass; each planted fault is reported."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="phonecheck-test-")
        self.android = os.path.join(self.dir, "android")
        shutil.copytree(ANDROID_DIR, self.android, ignore=shutil.ignore_patterns("build", ".gradle", ".cxx"))
        # The native build path is checked against the tree: give the copy its jni/ entry.
        os.makedirs(os.path.join(self.dir, "jni"))
        open(os.path.join(self.dir, "jni", "CMakeLists.txt"), "w").close()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def problems(self):
        class Args:
            android = self.android
        return phonecheck.run_project(Args)

    def plant(self, relative, old, new):
        path = os.path.join(self.android, relative)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text, relative)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))

    def test_the_app_passes(self):
        self.assertEqual(self.problems(), [])

    def test_planted_faults_are_reported(self):
        manifest = "app/src/main/AndroidManifest.xml"
        cases = [
            ("broken xml", manifest, "</manifest>", "</manifes>", "AndroidManifest.xml"),
            ("landscape", manifest, 'android:screenOrientation="portrait"',
             'android:screenOrientation="landscape"', "not portrait"),
            ("not fullscreen", manifest, "Theme.NoTitleBar.Fullscreen", "Theme.NoTitleBar", "fullscreen"),
            ("public provider", manifest, 'android:exported="false"', 'android:exported="true"', "FileProvider"),
            ("missing icon", manifest, "@mipmap/ic_launcher", "@mipmap/ic_game", "icon"),
            ("unknown activity", manifest, '".GameActivity"', '".MainActivity"', "no Java source"),
            ("old minSdk", "app/build.gradle", "minSdk 24", "minSdk 21", "minSdk"),
            ("old target", "app/build.gradle", "targetSdk 34", "targetSdk 28", "targetSdk"),
            ("unclosed block", "app/build.gradle", "    buildFeatures {\n        buildConfig true\n    }",
             "    buildFeatures {\n        buildConfig true\n", "never closed"),
            ("native build moved", "app/build.gradle", "../../jni/CMakeLists.txt", "../jni/CMakeLists.txt",
             "does not exist"),
            ("no app module", "settings.gradle", "include ':app'", "include ':game'", ":app"),
            ("string missing", "app/src/main/res/values/strings.xml",
             '<string name="exit_question">', '<string name="exit_ask">', "R.string.exit_question"),
        ]
        for name, relative, old, new, expected in cases:
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                self.plant(relative, old, new)
                problems = self.problems()
                self.assertTrue(any(expected in p for p in problems), "%s: %s" % (name, problems))

    def test_brackets_inside_strings_and_comments_do_not_count(self):
        self.assertIsNone(phonecheck.unbalanced("a { b = '}' // }\n /* { */ c(\"(\") }"))
        self.assertIn("unexpected ')'", phonecheck.unbalanced("a { b) }"))


if __name__ == "__main__":
    unittest.main()
