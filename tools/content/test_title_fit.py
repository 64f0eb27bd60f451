"""Checks of the pictures stage's title check: words drawn into a picture with a box must keep
their ink inside it, at both scales the pictures are drawn at."""

import os
import sys
import unittest
import unittest.mock

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TOOLS)
from content import registry, stages  # noqa: E402

UI = registry.load_module(os.path.join(TOOLS, "..", "assets", "pictures", "ui.py"))


class TitleFitTest(unittest.TestCase):
    def test_fails_on_ink_outside_the_box_at_each_scale(self):
        cases = [
            # The help banner as it was first drawn: H and Y stood out of the purple banner.
            ("ui/title_help.png", 500, 140, UI.title("HOW TO PLAY", UI.PURPLE, 58), "HOW TO PLAY"),
            # A gift pack's ribbon too short for its name.
            ("ui/present_card.png", 560, 760, UI.card(560, 760, "GIFT PACK OF THE WEEK", UI.PINK, ribbon=400),
             "GIFT PACK OF THE WEEK"),
        ]
        # Words too wide are drawn smaller by an estimate of their width; the check stands behind it
        # for when the estimate is wrong (here: it says every text fits).
        palette = sys.modules["_palette"]
        for name, w, h, draw, words in cases:
            for scale in (1, 2):
                with self.subTest(name=name, scale=scale), unittest.mock.patch.object(palette, "width", lambda *a: 0):
                    with self.assertRaises(SystemExit) as failure:
                        stages.render(registry.Pic(name, w, h, draw), scale)
                    message = str(failure.exception.code)
                    self.assertIn(f'{name} at {scale}x: "{words}"', message)
                    self.assertIn("outside its box", message)

    def test_passes_titles_that_fit(self):
        cases = [
            ("ui/title_help.png", 500, 140, UI.title("HOW TO PLAY", UI.PURPLE, 46)),
            ("ui/title_shop.png", 500, 140, UI.title("SHOP", UI.ORANGE)),
            ("ui/present_card.png", 560, 760, UI.card(560, 760, "GIFT PACK", UI.PINK, ribbon=400)),
        ]
        for name, w, h, draw in cases:
            for scale in (1, 2):
                with self.subTest(name=name, scale=scale):
                    surface = stages.render(registry.Pic(name, w, h, draw), scale)
                    self.assertEqual((surface.get_width(), surface.get_height()), (w * scale, h * scale))


if __name__ == "__main__":
    unittest.main()
