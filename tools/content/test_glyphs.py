"""Checks of the languages stage's glyph check: a character of a language's texts that the font
its labels draw with lacks fails the build, naming the language, the font and the character."""

import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TOOLS)
from content import languages, stages  # noqa: E402

ASSETS = os.path.join(TOOLS, "..", "assets")
LATIN = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


class GlyphCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.assets = os.path.join(self.folder, "assets")
        shutil.copytree(ASSETS, self.assets, ignore=shutil.ignore_patterns("sounds", "armatures", "particles"))
        self.fonts = os.path.join(self.folder, "fonts")
        os.makedirs(self.fonts)
        shutil.copy(LATIN, os.path.join(self.fonts, "Latin.ttf"))

    def tearDown(self):
        shutil.rmtree(self.folder)

    def ship(self, table, cjk_characters):
        with open(os.path.join(self.fonts, "CJK.ttf"), "wb") as f:
            f.write(stages._subset(CJK, cjk_characters))
        with open(os.path.join(self.fonts, "fonts.txt"), "w", encoding="utf-8") as f:
            f.write(table)

    def add_to(self, code, text):
        path = os.path.join(self.assets, "lang", code + ".xml")
        with open(path, encoding="utf-8") as f:
            content = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(content.replace("</labels>", f'<data key="9999" value="{text}"/></labels>', 1))

    def test_every_character_needs_a_glyph_in_its_languages_font(self):
        chinese = languages.characters(self.assets, "zh-Hans")
        own = "arial = Latin.ttf\n* = Latin.ttf\n*@zh-hans = CJK.ttf # its own\n"
        self.ship(own, chinese)
        self.assertEqual(languages.glyph_problems(self.assets, self.fonts), [])

        self.ship(own, chinese - {"继"})
        self.assertEqual(languages.glyph_problems(self.assets, self.fonts),
                         ["zh-Hans: CJK.ttf has no glyph for U+7EE7 '继'"])

        self.ship("* = Latin.ttf\n", chinese)  # no font of its own: Chinese would draw as boxes
        problems = languages.glyph_problems(self.assets, self.fonts)
        self.assertEqual(len(problems), 1)
        self.assertTrue(problems[0].startswith("zh-Hans: Latin.ttf has no glyph for"), problems[0])

        self.ship(own, chinese)
        self.add_to("ru", "Мяч 🏀")
        self.assertEqual(languages.glyph_problems(self.assets, self.fonts),
                         ["ru: Latin.ttf has no glyph for U+1F3C0 '🏀'"])


if __name__ == "__main__":
    unittest.main()
