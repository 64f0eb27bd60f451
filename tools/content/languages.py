"""The translations: assets/lang/<code>.xml, checked against the English of the data tables and the
layouts (every text present, the same placeholders) and copied to res/lang/."""
import os
import re
import xml.etree.ElementTree as ET

from . import registry

# Layout texts the game writes itself (the catalogue's names, the application's name and version).
WRITTEN_BY_THE_GAME = {("Shop.csb", "Text_Name"), ("Shop.csb", "Text_Info"),
                       ("About.csb", "Text_Name"), ("About.csb", "Text_Version")}
PLURALS = {"one", "few", "many"}


def codes(assets):
    folder = os.path.join(assets, "lang")
    return sorted(entry[:-4] for entry in os.listdir(folder) if entry.endswith(".xml"))


def placeholders(text):
    """What a translation must keep: each @n and @s, in any order, and the ladder's line break."""
    return sorted(re.findall(r"@[ns]|\\n", text or ""))


def english(assets):
    """Every translatable English text by its key: (section, key...) -> text."""
    data = os.path.join(assets, "data")
    texts = {}
    for item in ET.parse(os.path.join(data, "labelstring.xml")).getroot().iter("data"):
        texts[("labels", item.get("key"))] = item.get("value")
    for item in ET.parse(os.path.join(data, "taskdata.xml")).getroot().find("description").iter("data"):
        for form in ("short", "long"):
            texts[("tasks", item.get("id"), form)] = item.find(form).text
    shop = ET.parse(os.path.join(data, "shopdata.xml")).getroot()
    for index, item in enumerate(shop.find("player").iter("data")):
        texts[("players", str(index), "name")] = item.find("name").text
        texts[("players", str(index), "info")] = item.find("info").text
    for index, item in enumerate(shop.find("background").iter("data")):
        texts[("backgrounds", str(index))] = item.text
    from . import words
    for text in words.english(assets):
        texts[("pictures", text)] = text
    for m in registry.modules(os.path.join(assets, "layouts")):
        for path, make in sorted(m.LAYOUTS.items()):
            file = os.path.basename(path)
            for node, _ in make().walk():
                text = node.keys.get("text")
                if node.kind == "Text" and text and re.search(r"[A-Za-z]", text) and \
                        (file, node.keys.get("name")) not in WRITTEN_BY_THE_GAME:
                    texts[("layouts", file, node.keys.get("name"))] = text
    return texts


def translated(path):
    """A language file's texts by the same keys, with the plural forms of each task text."""
    root = ET.parse(path).getroot()
    texts, plurals = {}, []
    for item in root.iterfind("labels/data"):
        texts[("labels", item.get("key"))] = item.get("value")
    for item in root.iterfind("tasks/data"):
        for form in ("short", "long"):
            for variant in item.iterfind(form):
                if variant.get("plural") is None:
                    texts.setdefault(("tasks", item.get("id"), form), variant.text)
                else:
                    plurals.append((("tasks", item.get("id"), form), variant.get("plural"), variant.text))
    for item in root.iterfind("players/data"):
        texts[("players", item.get("index"), "name")] = item.findtext("name")
        texts[("players", item.get("index"), "info")] = item.findtext("info")
    for item in root.iterfind("backgrounds/data"):
        texts[("backgrounds", item.get("index"))] = item.text
    for item in root.iterfind("layouts/data"):
        texts[("layouts", item.get("file"), item.get("node"))] = item.text
    for item in root.iterfind("pictures/data"):
        texts[("pictures", item.get("text"))] = item.get("value")
    return texts, plurals


def problems(code, source, theirs, plurals):
    name = lambda key: " ".join(key)  # noqa: E731
    found = [f"{code}: no text for {name(key)} (\"{text}\")" for key, text in sorted(source.items())
             if not theirs.get(key)]
    found += [f"{code}: {name(key)} is not an English text" for key in sorted(theirs) if key not in source]
    for key, text in sorted(theirs.items()):
        if key in source and text and placeholders(text) != placeholders(source[key]):
            found.append(f"{code}: {name(key)} \"{text}\" has {placeholders(text)}, English {placeholders(source[key])}")
    for key, plural, text in plurals:
        if plural not in PLURALS:
            found.append(f"{code}: {name(key)} has an unknown plural \"{plural}\"")
        elif key in source and placeholders(text) != placeholders(source[key]):
            found.append(f"{code}: {name(key)} ({plural}) \"{text}\" has {placeholders(text)}, "
                         f"English {placeholders(source[key])}")
    return found


def build_languages(assets, w):
    source = english(assets)
    found = []
    for code in codes(assets):
        path = os.path.join(assets, "lang", code + ".xml")
        theirs, plurals = translated(path)
        found += problems(code, source, theirs, plurals)
        with open(path, "rb") as f:
            w.data(f"res/lang/{code}.xml", f.read())
    found += glyph_problems(assets, os.path.join(w.out, "res", "fonts"))
    from . import words
    found += words.glyph_problems(assets)
    if found:
        raise SystemExit("content: " + "\ncontent: ".join(found))


def characters(assets, code):
    """Every character the language's texts use (for its font's subset)."""
    root = ET.parse(os.path.join(assets, "lang", code + ".xml")).getroot()
    chars = set()
    for element in root.iter():
        chars.update(element.text or "")
        for value in element.attrib.values():
            chars.update(value)
    return chars


# What the game writes into texts itself: digits and the digit group separators of every language.
NUMBERS = set("0123456789,.-") | {"\u00a0"}


def label_font(table, code):
    """The font file a language's labels draw with, as the built family table "fonts.txt" maps the
    fallback family (every family maps to the same file in a language)."""
    files = {}
    for line in table.splitlines():
        family, _, file = line.split("#")[0].partition("=")
        if file.strip():
            files[family.strip().lower()] = file.strip()
    return files.get("*@" + code.lower(), files.get("*"))


def glyph_problems(assets, fonts_folder):
    """Every character of a language's texts (English: the data tables and layouts; the others
    their file, plural forms and name included) and of the numbers the game writes that the font
    its labels draw with has no glyph for: it would show as a box."""
    from fontTools import ttLib
    with open(os.path.join(fonts_folder, "fonts.txt"), encoding="utf-8") as f:
        table = f.read()
    found = []
    for code in ["en"] + codes(assets):
        chars = set("".join(t or "" for t in english(assets).values())) if code == "en" else characters(assets, code)
        file = label_font(table, code)
        with ttLib.TTFont(os.path.join(fonts_folder, file), fontNumber=0) as font:
            cmap = font.getBestCmap()
        missing = sorted(c for c in chars | NUMBERS if c not in "\n\r\t" and ord(c) not in cmap)
        if missing:
            found.append(f"{code}: {file} has no glyph for " + " ".join(f"U+{ord(c):04X} '{c}'" for c in missing))
    return found
