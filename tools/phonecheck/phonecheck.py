#!/usr/bin/env python3
"""Checks of the phone build that need no Android SDK: the JNI names and signatures shared by the
Java side and the native library, the Java sources that compile with a plain JDK, and the
well-formedness of the app's manifest, resources and Gradle files.

    phonecheck.py bridge  --java DIR --lib LIB --compile-commands FILE
    phonecheck.py javac   --java DIR --out DIR
    phonecheck.py project --android DIR

Each prints one line per problem and exits with 1 when there is any.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ANDROID_NS = "{http://schemas.android.com/apk/res/android}"

PRIMITIVES = {"boolean": "Z", "byte": "B", "char": "C", "short": "S", "int": "I", "long": "J",
              "float": "F", "double": "D", "void": "V"}
JAVA_LANG = {"String", "Object", "Class", "Throwable", "CharSequence", "Integer", "Long", "Boolean"}
MODIFIERS = {"public", "private", "protected", "static", "native", "final", "synchronized", "abstract"}


# ---------- Java sources ----------

def strip_comments(text):
    """Java or C++ text without comments, string contents kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            out.append(" ")
        elif text[i] in "\"'":
            quote, j = text[i], i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def type_descriptor(java_type, package, imports):
    """The JNI descriptor of a Java type as written in a declaration ("String[]" -> "[Ljava/lang/String;")."""
    java_type = java_type.strip()
    if java_type.endswith("..."):
        return "[" + type_descriptor(java_type[:-3], package, imports)
    if java_type.endswith("[]"):
        return "[" + type_descriptor(java_type[:-2], package, imports)
    java_type = re.sub(r"<.*>", "", java_type)
    if java_type in PRIMITIVES:
        return PRIMITIVES[java_type]
    if "." in java_type:
        qualified = java_type
    elif java_type in imports:
        qualified = imports[java_type]
    elif java_type in JAVA_LANG:
        qualified = "java.lang." + java_type
    else:
        qualified = package + "." + java_type
    return "L" + qualified.replace(".", "/") + ";"


class JavaMethod:
    def __init__(self, cls, name, signature, modifiers):
        self.cls, self.name, self.signature, self.modifiers = cls, name, signature, modifiers

    @property
    def is_static(self):
        return "static" in self.modifiers

    @property
    def is_native(self):
        return "native" in self.modifiers


METHOD = re.compile(r"((?:\b(?:%s)\s+)+)([\w.<>\[\]]+(?:\.\.\.)?)\s+(\w+)\s*\(([^)]*)\)\s*(?:throws[\w\s,.]*)?[;{]"
                    % "|".join(sorted(MODIFIERS)))


def parse_java(text, file_name):
    """The class path ("com/x/Name") and the methods with modifiers of one Java source's top-level class."""
    text = strip_comments(text)
    package_match = re.search(r"^\s*package\s+([\w.]+)\s*;", text, re.M)
    package = package_match.group(1) if package_match else ""
    imports = {m.group(1).split(".")[-1]: m.group(1)
               for m in re.finditer(r"^\s*import\s+([\w.]+)\s*;", text, re.M)}
    name = os.path.splitext(os.path.basename(file_name))[0]
    cls = (package + "." + name if package else name).replace(".", "/")
    methods = []
    for m in METHOD.finditer(text):
        modifiers = set(m.group(1).split())
        params = [p for p in m.group(4).split(",") if p.strip()]
        descriptors = []
        for param in params:
            words = [w for w in re.sub(r"@\w+", "", param).split() if w != "final"]
            descriptors.append(type_descriptor(" ".join(words[:-1]), package, imports))
        signature = "(" + "".join(descriptors) + ")" + type_descriptor(m.group(2), package, imports)
        methods.append(JavaMethod(cls, m.group(3), signature, modifiers))
    return cls, methods


def java_sources(java_dir):
    for base, _, files in sorted(os.walk(java_dir)):
        for name in sorted(files):
            if name.endswith(".java"):
                yield os.path.join(base, name)


def read_java_tree(java_dir):
    """Class path to its methods, for every Java source under the directory."""
    classes = {}
    for path in java_sources(java_dir):
        with open(path, encoding="utf-8") as f:
            cls, methods = parse_java(f.read(), path)
        classes[cls] = methods
    return classes


# ---------- JNI names ----------

def mangle(text):
    """A name or descriptor in the escaped form of JNI symbol names."""
    out = []
    for c in text:
        if c == "/" or c == ".":
            out.append("_")
        elif c == "_":
            out.append("_1")
        elif c == ";":
            out.append("_2")
        elif c == "[":
            out.append("_3")
        elif c.isascii() and c.isalnum():
            out.append(c)
        else:
            out.append("_0%04x" % ord(c))
    return "".join(out)


def native_symbols(classes):
    """Symbol name to "Class.method" for every native method; overloaded natives use the long form."""
    symbols = {}
    for cls, methods in classes.items():
        natives = [m for m in methods if m.is_native]
        for method in natives:
            short = "Java_" + mangle(cls) + "_" + mangle(method.name)
            overloaded = sum(1 for other in natives if other.name == method.name) > 1
            arguments = method.signature[1:method.signature.index(")")]
            symbol = short + "__" + mangle(arguments) if overloaded else short
            symbols[symbol] = "%s.%s%s" % (cls.replace("/", "."), method.name, method.signature)
    return symbols


def exported_java_symbols(library):
    """The Java_ symbols a shared library defines (nm -D)."""
    listing = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True,
                             text=True).stdout
    return {line.split()[-1] for line in listing.splitlines() if line.split() and line.split()[-1].startswith("Java_")}


def compare_natives(declared, exported):
    problems = []
    for symbol in sorted(set(declared) - exported):
        problems.append("native method %s has no exported %s in the library" % (declared[symbol], symbol))
    for symbol in sorted(exported - set(declared)):
        problems.append("the library exports %s, which no Java source declares as native" % symbol)
    return problems


# ---------- Java methods named by native code ----------

CLASS_LITERAL = re.compile(r'"((?:[A-Za-z_]\w*/)+[A-Za-z_]\w*)"')
NAME_AND_SIGNATURE = re.compile(r'"([A-Za-z_]\w*)"\s*\)?\s*,\s*(?:const_cast<char\*>\()?\s*"(\([^"]*\)[^"]+)"')


def native_references(text):
    """The class paths and the (method name, JNI signature) pairs named in one C++ source."""
    text = strip_comments(text)
    return set(CLASS_LITERAL.findall(text)), NAME_AND_SIGNATURE.findall(text)


def check_references(sources, classes):
    """Every method named with a signature next to one of our classes exists in it, static, with that signature."""
    problems = []
    for path, text in sources:
        class_paths, pairs = native_references(text)
        ours = sorted(c for c in class_paths if c in classes)
        if not ours:
            continue
        for name, signature in pairs:
            candidates = [m for c in ours for m in classes[c] if m.name == name]
            where = os.path.basename(path)
            if not candidates:
                problems.append("%s names %s%s, which none of %s declares" % (where, name, signature, ", ".join(ours)))
            elif not any(m.signature == signature and m.is_static for m in candidates):
                found = ", ".join("%s%s%s" % ("" if m.is_static else "an instance method ", m.name, m.signature) for m in candidates)
                problems.append("%s names %s%s, but the Java side has %s" % (where, name, signature, found))
    return problems


def compiled_sources(compile_commands):
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        path = entry["file"]
        if not os.path.isabs(path):
            path = os.path.join(entry["directory"], path)
        with open(path, encoding="utf-8") as src:
            yield path, src.read()


def run_bridge(args):
    classes = read_java_tree(args.java)
    problems = compare_natives(native_symbols(classes), exported_java_symbols(args.lib))
    problems += check_references(list(compiled_sources(args.compile_commands)), classes)
    return problems


# ---------- Java sources that need no Android SDK ----------

ANDROID_ONLY = re.compile(r"^\s*import\s+(android|androidx|org\.libsdl)\.|\bR\.\w+\.|\bBuildConfig\.", re.M)


def plain_java_sources(java_dir):
    """The sources that use nothing of the Android SDK, SDL's Java glue or the generated classes."""
    plain = []
    for path in java_sources(java_dir):
        with open(path, encoding="utf-8") as f:
            if not ANDROID_ONLY.search(strip_comments(f.read())):
                plain.append(path)
    return plain


def run_javac(args):
    sources = plain_java_sources(args.java)
    if not sources:
        return ["no Java source under %s compiles without the Android SDK" % args.java]
    os.makedirs(args.out, exist_ok=True)
    result = subprocess.run(["javac", "-Xlint:all", "-Werror", "-d", args.out] + sources,
                            capture_output=True, text=True)
    if result.returncode != 0:
        return ["javac: " + line for line in (result.stdout + result.stderr).splitlines() if line.strip()]
    print("compiled with the JDK: " + ", ".join(os.path.basename(s) for s in sources))
    return []


# ---------- manifest, resources and Gradle files ----------

def unbalanced(text):
    """Where the brackets of a Groovy text stop matching (comments and strings skipped), or None."""
    text = re.sub(r"'(?:\\.|[^'\\\n])*'|\"(?:\\.|[^\"\\\n])*\"", "''", strip_comments(text))
    pairs, stack = {")": "(", "]": "[", "}": "{"}, []
    line = 1
    for c in text:
        if c == "\n":
            line += 1
        elif c in "([{":
            stack.append((c, line))
        elif c in pairs:
            if not stack or stack[-1][0] != pairs[c]:
                return "unexpected '%s' on line %d" % (c, line)
            stack.pop()
    return "'%s' of line %d is never closed" % stack[-1] if stack else None


def gradle_value(text, key):
    match = re.search(r"^\s*%s\s*[ =(]\s*['\"]?([^'\")\s]+)" % re.escape(key), strip_comments(text), re.M)
    return match.group(1) if match else None


def check_gradle(android_dir):
    problems = []
    texts = {}
    for name in ("settings.gradle", "build.gradle", "app/build.gradle"):
        path = os.path.join(android_dir, name)
        if not os.path.isfile(path):
            problems.append("missing %s" % name)
            continue
        with open(path, encoding="utf-8") as f:
            texts[name] = f.read()
        where = unbalanced(texts[name])
        if where:
            problems.append("%s: %s" % (name, where))
    settings, app = texts.get("settings.gradle", ""), texts.get("app/build.gradle", "")
    if not re.search(r"include\s*\(?\s*['\"]:app['\"]", settings):
        problems.append("settings.gradle does not include ':app'")
    if "com.android.application" not in app:
        problems.append("app/build.gradle does not apply the Android application plugin")
    if gradle_value(app, "minSdk") != "24":
        problems.append("app/build.gradle: minSdk must be 24, not %s" % gradle_value(app, "minSdk"))
    target = gradle_value(app, "targetSdk")
    if not (target and target.isdigit() and int(target) >= 33):
        problems.append("app/build.gradle: targetSdk %s is not a current SDK (33 or later)" % target)
    native_path = re.search(r"externalNativeBuild\s*\{[^}]*cmake\s*\{[^}]*path\s+(?:file\()?['\"]([^'\"]+)['\"]",
                            strip_comments(app), re.S)
    if not native_path:
        problems.append("app/build.gradle has no externalNativeBuild cmake path")
    elif not os.path.isfile(os.path.normpath(os.path.join(android_dir, "app", native_path.group(1)))):
        problems.append("app/build.gradle: the native build %s does not exist" % native_path.group(1))
    for needed in ("sdl2.dir", "assets.srcDirs"):
        if needed not in app:
            problems.append("app/build.gradle does not use %s" % needed)
    return problems


def resource_names(res_dir):
    """"type/name" for every resource file and every value in res/values*."""
    names = set()
    for base, _, files in os.walk(res_dir):
        kind = os.path.basename(base).split("-")[0]
        for name in files:
            if kind == "values" and name.endswith(".xml"):
                for element in ET.parse(os.path.join(base, name)).getroot():
                    names.add("%s/%s" % (element.tag, element.get("name")))
            else:
                names.add("%s/%s" % (kind, name.split(".")[0]))
    return names


def check_manifest(android_dir, classes):
    problems = []
    main = os.path.join(android_dir, "app", "src", "main")
    res_dir = os.path.join(main, "res")
    xml_files = [os.path.join(main, "AndroidManifest.xml")]
    for base, _, files in os.walk(res_dir):
        xml_files += [os.path.join(base, f) for f in files if f.endswith(".xml")]
    for path in xml_files:
        try:
            ET.parse(path)
        except (ET.ParseError, OSError) as error:
            problems.append("%s: %s" % (os.path.relpath(path, android_dir), error))
    if problems:
        return problems
    resources = resource_names(res_dir)
    manifest = ET.parse(xml_files[0]).getroot()

    def attr(element, name):
        return element.get(ANDROID_NS + name) if element is not None else None

    def resource_missing(reference):
        return reference and reference.startswith("@") and not reference.startswith("@android:") \
            and reference[1:] not in resources

    application = manifest.find("application")
    if application is None:
        return ["AndroidManifest.xml has no application"]
    for name in ("label", "icon"):
        if not attr(application, name) or resource_missing(attr(application, name)):
            problems.append("AndroidManifest.xml: application %s %s is not a resource of the app"
                            % (name, attr(application, name)))
    if "Fullscreen" not in (attr(application, "theme") or ""):
        problems.append("AndroidManifest.xml: the theme is not fullscreen")
    activities = application.findall("activity")
    launcher = [a for a in activities
                if any(c.get(ANDROID_NS + "name") == "android.intent.category.LAUNCHER" for c in a.iter("category"))]
    if len(launcher) != 1:
        problems.append("AndroidManifest.xml: %d launcher activities instead of one" % len(launcher))
    for activity in launcher:
        cls = attr(activity, "name")
        if cls.startswith("."):
            cls = "com.threeboards.game" + cls
        if cls.replace(".", "/") not in classes:
            problems.append("AndroidManifest.xml: activity %s has no Java source" % cls)
        if attr(activity, "screenOrientation") != "portrait":
            problems.append("AndroidManifest.xml: activity %s is not portrait" % cls)
    providers = [p for p in application.findall("provider") if attr(p, "name") == "androidx.core.content.FileProvider"]
    if len(providers) != 1:
        problems.append("AndroidManifest.xml: no FileProvider for the share picture")
    for provider in providers:
        if attr(provider, "exported") != "false" or attr(provider, "grantUriPermissions") != "true":
            problems.append("AndroidManifest.xml: the FileProvider must be private and grant per address")
        paths = [attr(m, "resource") for m in provider.findall("meta-data")
                 if attr(m, "name") == "android.support.FILE_PROVIDER_PATHS"]
        if not paths or resource_missing(paths[0]):
            problems.append("AndroidManifest.xml: the FileProvider's paths %s are not a resource" % paths)
    return problems


def check_java_resources(java_dir, res_dir):
    """Every R.string/R.xml/... the Java side uses is a resource of the app."""
    resources = resource_names(res_dir)
    problems = []
    for path in java_sources(java_dir):
        with open(path, encoding="utf-8") as f:
            for kind, name in re.findall(r"\bR\.(\w+)\.(\w+)", strip_comments(f.read())):
                if "%s/%s" % (kind, name) not in resources:
                    problems.append("%s uses R.%s.%s, which res/ does not define" % (os.path.basename(path), kind, name))
    return problems


def run_project(args):
    java_dir = os.path.join(args.android, "app", "src", "main", "java")
    classes = read_java_tree(java_dir)
    problems = check_gradle(args.android) + check_manifest(args.android, classes)
    if not problems:
        problems += check_java_resources(java_dir, os.path.join(args.android, "app", "src", "main", "res"))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    bridge = commands.add_parser("bridge")
    bridge.add_argument("--java", required=True)
    bridge.add_argument("--lib", required=True)
    bridge.add_argument("--compile-commands", required=True)
    javac = commands.add_parser("javac")
    javac.add_argument("--java", required=True)
    javac.add_argument("--out", default=None)
    project = commands.add_parser("project")
    project.add_argument("--android", required=True)
    args = parser.parse_args(argv)
    if args.command == "javac" and args.out is None:
        args.out = tempfile.mkdtemp(prefix="phonecheck-")
    problems = {"bridge": run_bridge, "javac": run_javac, "project": run_project}[args.command](args)
    for problem in problems:
        print("phonecheck %s: %s" % (args.command, problem), file=sys.stderr)
    if not problems:
        print("phonecheck %s: ok" % args.command)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
