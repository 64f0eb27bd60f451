"""The bitmap fonts of the game: res/font/<name>.fnt with its page <name>.png."""
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
ROUND = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"

FONTS = {
    # Countdown digits, and their red form for the last ten seconds.
    "timetext": dict(ttf=BOLD, size=56, top="#FFFFFF", bottom="#D8E6F5", outline="#1E2740", ow=4, drop=3,
                     digit_advance=40),
    "timetext2": dict(ttf=BOLD, size=56, top="#FF9A8A", bottom="#E8472B", outline="#1E2740", ow=4, drop=3,
                      digit_advance=40),
    # The score of the game.
    "scoretext": dict(ttf=BOLD, size=64, top="#FFE27A", bottom="#F29A28", outline="#1E2740", ow=5, drop=4,
                      digit_advance=44),
    # Gold counters; digits advance 31 so rows of digits can be centred by their count.
    "goldtext": dict(ttf=BOLD, size=44, top="#FFF1B0", bottom="#FFC93C", outline="#1E2740", ow=4, drop=2,
                     digit_advance=31),
    # The rising "1" of a used item.
    "itemtext": dict(ttf=BOLD, size=44, top="#C8F7DC", bottom="#3DBE7A", outline="#1E2740", ow=4, drop=2),
    # Task counters, drawn at half size.
    "cheertext": dict(ttf=BOLD, size=52, top="#FFFFFF", bottom="#FFE9B8", outline="#1E2740", ow=5, drop=3,
                      digit_advance=34),
    # Small white numbers on buttons and rows (item counts, prices, amounts).
    "numtext": dict(ttf=ROUND, size=34, top="#FFFFFF", bottom="#F0F0F0", outline="#1E2740", ow=3, drop=2,
                    digit_advance=21),
}

# The labels' fonts, shipped in res/fonts/ (one copy serves both sets: fonts are vectors) with their
# licence beside them. Every text of the game is Latin, so Liberation Sans regular (the metrics of
# the Arial the layouts name) is all the labels draw with; it is the fallback for any other family.
LABEL_FONTS = {
    "LiberationSans-Regular.ttf": "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
}
LABEL_FAMILIES = {
    "arial": "LiberationSans-Regular.ttf",
    "helvetica": "LiberationSans-Regular.ttf",
    "liberation sans": "LiberationSans-Regular.ttf",
    "sans": "LiberationSans-Regular.ttf",
    "sans-serif": "LiberationSans-Regular.ttf",
    "*": "LiberationSans-Regular.ttf",
}
# Licence texts: the package's copyright notice, and the licence text it refers to.
LABEL_LICENCES = {
    "LICENSE-LiberationSans.txt": ["/usr/share/doc/fonts-liberation/copyright", "/usr/share/common-licenses/GPL-2"],
    "LICENSE-WenQuanYiMicroHei.txt": ["/usr/share/doc/fonts-wqy-microhei/copyright",
                                      "/usr/share/common-licenses/Apache-2.0"],
}
# Languages whose script Liberation Sans lacks: their labels draw with a font of their own, cut
# down at build time to the characters of that language's texts (assets/lang/<code>.xml) and of
# the Latin letters and digits names and numbers may bring. Every family then maps to it
# ("family@code = file" in the family table).
LANGUAGE_FONTS = {
    "zh-Hans": ("WenQuanYiMicroHei-zh-Hans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"),
}
