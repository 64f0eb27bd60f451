"""Frames and pictures of the menu screens: title, shop, gift packs, revive, game over, share, about."""
from _palette import (Pic, NAVY, NAVY_DARK, WHITE, ORANGE, RED, YELLOW, YELLOW_DARK, BLUE, PURPLE, CREAM,
    GREY, PINK, ball, coin, label, say, pill, round_button, star)
import hud

SHEET = "gametex"


def card(w, h, title=None, colour=ORANGE, ribbon=None):
    """A cream card with a navy edge and an optional ribbon title across its top (`ribbon` wide)."""
    def draw(s):
        top = 40 if title else 6
        s.rect(8, top + 10, w - 16, h - top - 16, rx=40, fill=NAVY_DARK, opacity=0.35)
        s.rect(8, top, w - 16, h - top - 16, rx=40, fill=CREAM, stroke=NAVY_DARK, sw=6)
        s.rect(24, top + 16, w - 48, h - top - 48, rx=28, fill="#FFFDF7")
        if title:
            tw = ribbon or min(w - 60, len(title) * 34 + 120)
            x = (w - tw) / 2
            s.rect(x, 8, tw, 72, rx=22, fill=NAVY_DARK, opacity=0.4)
            s.rect(x, 0, tw, 72, rx=22, fill=colour, stroke=NAVY_DARK, sw=5)
            label(s, w / 2, 52, title, 42, fill=WHITE, ow=5, box=(x, 0, tw, 72), room=tw - 24)
    return draw


def text_button(w, h, text, colour, size=40, icon=None):
    def draw(s):
        pill(s, 4, 4, w - 8, h - 8, colour, edge=8, r=min(30, h / 2 - 4))
        x = w / 2 + (16 if icon else 0)
        label(s, x, h / 2 + size * 0.3, text, size, fill=WHITE, ow=max(3, size * 0.12),
              room=w - 40 - (32 if icon else 0))
        if icon:
            # At the pill's left end, its outline clear of the words' outline.
            icon(s, 37, h / 2 - 4)
    return draw


def icon_button(colour, icon, size=110):
    def draw(s):
        r = size / 2 - 6
        shift = round_button(s, size / 2, size / 2 - 3, r, colour, edge=6)
        icon(s, size / 2, size / 2 - 3 + shift, r)
    return draw


def gift(s, x, y, r):
    k = r / 50
    s.rect(x - 30 * k, y - 10 * k, 60 * k, 40 * k, rx=4, fill=RED, stroke=NAVY_DARK, sw=3)
    s.rect(x - 34 * k, y - 22 * k, 68 * k, 16 * k, rx=4, fill=PINK, stroke=NAVY_DARK, sw=3)
    s.rect(x - 6 * k, y - 22 * k, 12 * k, 52 * k, fill=YELLOW, stroke=NAVY_DARK, sw=2.5)
    s.path(f"M{x},{y - 22 * k} q-22,-22 -24,-4 q2,8 24,4 q22,-22 24,-4 q-2,8 -24,4", fill=YELLOW,
           stroke=NAVY_DARK, sw=2.5)


def trophy(s, x, y, r):
    k = r / 50
    s.path(f"M{x - 24 * k},{y - 26 * k} L{x + 24 * k},{y - 26 * k} L{x + 20 * k},{y + 2 * k} "
           f"Q{x},{y + 18 * k} {x - 20 * k},{y + 2 * k} Z", fill=YELLOW, stroke=NAVY_DARK, sw=3.5)
    s.path(f"M{x - 24 * k},{y - 20 * k} q-16,2 -10,16 q4,8 12,6", stroke=NAVY_DARK, sw=3.5)
    s.path(f"M{x + 24 * k},{y - 20 * k} q16,2 10,16 q-4,8 -12,6", stroke=NAVY_DARK, sw=3.5)
    s.rect(x - 7 * k, y + 10 * k, 14 * k, 12 * k, fill=YELLOW_DARK, stroke=NAVY_DARK, sw=2.5)
    s.rect(x - 20 * k, y + 22 * k, 40 * k, 10 * k, rx=3, fill=ORANGE, stroke=NAVY_DARK, sw=2.5)
    star(s, x, y - 10 * k, 9 * k, WHITE, sw=1.5)


def cart(s, x, y, r):
    hud.icon_shop(s, x, y)


def speaker(on):
    def draw_icon(s, x, y, r):
        s.poly([(x - 20, y - 8), (x - 10, y - 8), (x + 2, y - 20), (x + 2, y + 20), (x - 10, y + 8), (x - 20, y + 8)],
               fill=WHITE, stroke=NAVY_DARK, sw=3)
        if on:
            for rr in (10, 18):
                s.path(f"M{x + 8},{y - rr} A{rr},{rr} 0 0 1 {x + 8},{y + rr}", stroke=WHITE, sw=4)
        else:
            s.line(x + 8, y - 10, x + 24, y + 10, RED, 5)
            s.line(x + 24, y - 10, x + 8, y + 10, RED, 5)
    return draw_icon


def rate(s, x, y, r):
    star(s, x, y, r * 0.6, YELLOW, sw=3)


def about(s, x, y, r):
    s.text(x, y + 14, "i", 40, fill=WHITE, stroke=NAVY_DARK, sw=3, family="DejaVu Serif")


def globe(s, x, y, r):
    s.circle(x, y, r, fill=WHITE, stroke=NAVY_DARK, sw=3)
    s.path(f"M{x - r},{y} L{x + r},{y} M{x},{y - r} Q{x - r * 0.9},{y} {x},{y + r} Q{x + r * 0.9},{y} {x},{y - r}",
           stroke=NAVY_DARK, sw=2.5)


def language_button(s):
    """The about screen's language button: a blank pill with a globe; the game writes the name."""
    pill(s, 4, 4, 292, 76, "blue", edge=8, r=30)
    globe(s, 44, 38, 20)


def home(s, x, y, r):
    s.poly([(x, y - 22), (x + 24, y), (x + 16, y), (x + 16, y + 20), (x - 16, y + 20), (x - 16, y), (x - 24, y)],
           fill=WHITE, stroke=NAVY_DARK, sw=3)


def share(s, x, y, r):
    for cx, cy in ((x - 14, y), (x + 14, y - 14), (x + 14, y + 14)):
        s.circle(cx, cy, 7, fill=WHITE, stroke=NAVY_DARK, sw=2.5)
    s.line(x - 8, y - 3, x + 8, y - 11, WHITE, 3)
    s.line(x - 8, y + 3, x + 8, y + 11, WHITE, 3)


def close(s, x, y, r):
    s.line(x - 14, y - 14, x + 14, y + 14, NAVY_DARK, 11)
    s.line(x + 14, y - 14, x - 14, y + 14, NAVY_DARK, 11)
    s.line(x - 14, y - 14, x + 14, y + 14, WHITE, 6)
    s.line(x + 14, y - 14, x - 14, y + 14, WHITE, 6)


def reset(s, x, y, r):
    s.path(f"M{x + 14},{y - 8} A16,16 0 1 0 {x + 16},{y + 6}", stroke=WHITE, sw=5)
    s.poly([(x + 20, y - 20), (x + 20, y - 4), (x + 6, y - 10)], fill=WHITE)


def play_mark(s, x, y):
    # The "watch again" mark: a white play triangle with the navy edge of the other icons.
    s.poly([(x - 9, y - 14), (x + 15, y), (x - 9, y + 14)], fill=WHITE, stroke=NAVY_DARK, sw=3)


def cover_plate(s):
    # Name plate under the player's portrait; the medal sits on its right end.
    s.rect(10, 62, 340, 84, rx=40, fill=NAVY_DARK, opacity=0.35)
    s.rect(10, 52, 340, 84, rx=40, fill=BLUE, stroke=NAVY_DARK, sw=5)
    s.rect(30, 62, 300, 20, rx=10, fill=WHITE, opacity=0.25)
    label(s, 118, 108, say("MY RANK"), 28, fill=WHITE, ow=4, room=190)


def cover_bottom(s):
    s.rect(10, 20, 680, 96, rx=48, fill=NAVY_DARK, opacity=0.6, stroke=WHITE, sw=3)


def logo(s):
    # A ball flying over the title, with a dotted trail toward it.
    for i, (x, y) in enumerate(((60, 64), (120, 40), (190, 26), (262, 22), (336, 26), (410, 38))):
        s.circle(x, y, 5 + i * 0.6, fill=WHITE, stroke=NAVY_DARK, sw=2.5, opacity=0.9)
    ball(s, 500, 62, 46)
    s.rect(40, 150, 520, 100, rx=30, fill=NAVY_DARK, opacity=0.4)
    label(s, 280, 130, "THREE", 92, fill=YELLOW, ow=10)
    label(s, 300, 240, "BOARDS", 104, fill=WHITE, ow=11)
    for x in (34, 566):
        s.rect(x - 28, 172, 56, 38, rx=6, fill=WHITE, stroke=NAVY_DARK, sw=4)
        s.rect(x - 11, 181, 22, 17, rx=2, stroke=RED, sw=3)


def tab(i, on):
    icons = [lambda s, x, y: item_icon_small(s, x, y), lambda s, x, y: person(s, x, y),
             lambda s, x, y: coin(s, x, y, 22), lambda s, x, y: mountain(s, x, y)]

    def draw(s):
        colour = "orange" if on else "navy"
        pill(s, 4, 4, 152, 84, colour, edge=8, r=24)
        icons[i](s, 80, 40 + (0 if on else 0))
    return draw


def item_icon_small(s, x, y):
    hud.item_basket(s, x, y)


def person(s, x, y):
    s.circle(x, y - 10, 12, fill=WHITE, stroke=NAVY_DARK, sw=3)
    s.path(f"M{x - 20},{y + 22} Q{x},{y - 6} {x + 20},{y + 22} Z", fill=WHITE, stroke=NAVY_DARK, sw=3)


def mountain(s, x, y):
    s.poly([(x - 26, y + 18), (x - 6, y - 16), (x + 4, y), (x + 12, y - 8), (x + 28, y + 18)], fill=WHITE,
           stroke=NAVY_DARK, sw=3)
    s.circle(x + 16, y - 18, 6, fill=YELLOW, stroke=NAVY_DARK, sw=2)


def shop_item(i):
    colours = ["blue", "purple", "green"]
    icons = [hud.item_basket, hud.item_line, hud.item_screen]

    def draw(s):
        shift = round_button(s, 60, 58, 52, colours[i], edge=6)
        s.open(transform=f"translate(60,{56 + shift}) scale(1.5) translate(-60,-56)")
        icons[i](s, 60, 56)
        s.close()
        s.circle(100, 98, 18, fill=NAVY_DARK, stroke=WHITE, sw=3)
    return draw


def shop_itembar(s):
    s.rect(4, 10, 512, 236, rx=28, fill=NAVY_DARK, opacity=0.12)
    s.rect(4, 4, 512, 236, rx=28, fill=WHITE, stroke=NAVY, sw=3)


def row(w, h):
    def draw(s):
        s.rect(4, 10, w - 8, h - 14, rx=30, fill=NAVY_DARK, opacity=0.12)
        s.rect(4, 4, w - 8, h - 14, rx=30, fill=WHITE, stroke=NAVY, sw=3)
    return draw


def gold_row(s):
    row(620, 134)(s)
    for i, (x, y) in enumerate(((70, 78), (96, 78), (83, 56), (110, 60), (58, 56))):
        coin(s, x, y, 20)


def portrait(s):
    s.circle(100, 100, 96, fill="#EAF4FB", stroke=NAVY, sw=4)


def lock(s):
    s.circle(100, 100, 96, fill=NAVY_DARK, opacity=0.55)
    s.path("M76,96 L76,74 Q76,50 100,50 Q124,50 124,74 L124,96", stroke=NAVY_DARK, sw=16)
    s.path("M76,96 L76,74 Q76,50 100,50 Q124,50 124,74 L124,96", stroke=GREY, sw=9)
    s.rect(64, 92, 72, 60, rx=12, fill=YELLOW, stroke=NAVY_DARK, sw=4)
    s.circle(100, 116, 8, fill=NAVY_DARK)
    s.rect(96, 118, 8, 18, rx=3, fill=NAVY_DARK)


def select(s):
    s.rect(4, 4, 622, 232, rx=32, stroke=YELLOW, sw=8)
    star(s, 30, 30, 18, YELLOW, sw=3)


def bk_random(s):
    s.rect(0, 0, 200, 120, rx=16, fill=NAVY_DARK)
    s.rect(4, 4, 192, 112, rx=13, fill=s.linear(0, 0, 0, 120, [(0, "#7CC4F2"), (1, "#2E4373")]))
    s.rect(66, 22, 68, 68, rx=14, fill=WHITE, stroke=NAVY_DARK, sw=4, extra='transform="rotate(-8 100 56)"')
    label(s, 100, 78, "?", 52, fill=ORANGE, ow=4)


def present_card(title, colour):
    # The ribbon stops short of the close button in the card's top right corner.
    return card(560, 760, title, colour, ribbon=400)


def go_gold(s):
    coin(s, 50, 30, 26)
    label(s, 96, 44, "+", 40, fill=YELLOW, ow=4)


def gameover_card(s):
    card(640, 880, say("GAME OVER"), RED)(s)
    # Captions sit above the labels of the layout (score at 430, best at 280, y up).
    label(s, 320, 405, say("SCORE"), 32, fill=ORANGE, ow=4)
    label(s, 320, 555, say("BEST"), 26, fill=BLUE, ow=3)
    # Just left of the gold row (y 170), which is centred on x 416 and widens leftwards with its digits.
    label(s, 262, 720, say("GOLD"), 26, fill=YELLOW_DARK, ow=3)


def share_card(s):
    s.rect(0, 0, 626, 852, rx=40, fill=s.linear(0, 0, 0, 852, [(0, "#69BFF0"), (1, "#FFE6C2")]),
           stroke=NAVY_DARK, sw=6)
    s.rect(20, 20, 586, 812, rx=30, fill=WHITE, opacity=0.25)
    s.open(transform="translate(178,18) scale(0.45)")
    logo(s)
    s.close()
    s.rect(40, 270, 546, 540, rx=30, fill=CREAM, stroke=NAVY_DARK, sw=5)
    # Captions above the layout's score (335) and best score (225) labels, y up.
    label(s, 313, 474, say("SCORE"), 30, fill=ORANGE, ow=4)
    label(s, 313, 590, say("BEST"), 24, fill=BLUE, ow=3)


def about_card(s):
    card(600, 840, say("ABOUT"), BLUE)(s)
    # Small and high enough to leave the layout's name line clear below it.
    s.open(transform="translate(165,86) scale(0.45)")
    logo(s)
    s.close()


def title(text, colour, size=58):
    def draw(s):
        s.rect(40, 30, 420, 100, rx=30, fill=NAVY_DARK, opacity=0.35)
        s.rect(40, 20, 420, 100, rx=30, fill=colour, stroke=NAVY_DARK, sw=5)
        label(s, 250, 70 + size * 0.38, text, size, fill=WHITE, ow=6, box=(40, 20, 420, 100), room=396)
    return draw


def buy_button(s):
    # Item price button: the coin on the left, the price label sits on the right half.
    pill(s, 4, 4, 172, 76, "orange", edge=8, r=30)
    coin(s, 46, 36, 20)


def revive_button(s):
    pill(s, 4, 4, 372, 132, "green", edge=10, r=40)
    label(s, 150, 80, "+10s", 56, fill=WHITE, ow=6)
    coin(s, 262, 62, 24)
    label(s, 318, 76, "50", 34, fill=YELLOW, ow=4)


def pictures():
    F = lambda name, w, h, d: Pic(name, w, h, d, SHEET)  # noqa: E731
    pics = [
        F("cover_plate.png", 360, 150, cover_plate),
        F("cover_bottom.png", 700, 130, cover_bottom),
        F("btn_play.png", 320, 130, text_button(320, 130, say("PLAY"), "green", 64)),
        F("btn_gift.png", 110, 110, icon_button("red", gift)),
        F("btn_tasks.png", 110, 110, icon_button("yellow", trophy)),
        F("btn_store.png", 110, 110, icon_button("orange", cart)),
        F("btn_sound_off.png", 90, 90, icon_button("grey", speaker(False), 90)),
        F("btn_sound_on.png", 90, 90, icon_button("blue", speaker(True), 90)),
        F("btn_rate.png", 90, 90, icon_button("purple", rate, 90)),
        F("btn_about.png", 90, 90, icon_button("green", about, 90)),
        F("btn_language.png", 300, 84, language_button),
        F("btn_home.png", 120, 120, icon_button("blue", home, 120)),
        F("btn_share.png", 120, 120, icon_button("purple", share, 120)),
        F("btn_close.png", 90, 90, icon_button("red", close, 90)),
        F("btn_reset.png", 80, 80, icon_button("grey", reset, 80)),
        F("btn_replay.png", 240, 120, text_button(240, 120, say("PLAY"), "green", 52)),
        F("btn_buy.png", 180, 84, buy_button),
        F("btn_unlock.png", 200, 84, text_button(200, 84, say("UNLOCK"), "orange", 32)),
        F("btn_use.png", 200, 84, text_button(200, 84, say("USE"), "green", 36)),
        F("btn_get.png", 180, 84, text_button(180, 84, say("GET"), "orange", 36)),
        F("btn_watch.png", 220, 84, text_button(220, 84, say("WATCH"), "blue", 32, play_mark)),
        F("btn_getpack.png", 320, 110, text_button(320, 110, say("GET IT!"), "green", 48)),
        F("btn_nothanks.png", 280, 84, text_button(280, 84, say("NO THANKS"), "grey", 32)),
        F("btn_sharenow.png", 280, 100, text_button(280, 100, say("SHARE"), "green", 44)),
        F("btn_sharemoments.png", 280, 100, text_button(280, 100, say("MOMENTS"), "blue", 38)),
        F("btn_revive.png", 380, 140, revive_button),
        F("shop_itembar.png", 520, 250, shop_itembar),
        F("shop_row_player.png", 620, 310, row(620, 310)),
        F("shop_row_gold.png", 620, 134, gold_row),
        F("shop_row_bk.png", 620, 230, row(620, 230)),
        F("shop_portrait.png", 200, 200, portrait),
        F("shop_lock.png", 200, 200, lock),
        F("shop_select.png", 630, 240, select),
        F("go_gold.png", 110, 60, go_gold),
    ]
    pics += [F(f"shop_item{i}.png", 120, 124, shop_item(i)) for i in range(3)]
    pics += [F(f"tab{i}.png", 160, 96, tab(i, False)) for i in range(4)]
    pics += [F(f"tab{i}_on.png", 160, 96, tab(i, True)) for i in range(4)]
    pics += [
        Pic("ui/logo.png", 600, 280, logo),
        Pic("ui/shop_page.png", 700, 960, card(700, 960)),
        Pic("ui/title_shop.png", 500, 140, title(say("SHOP"), ORANGE)),
        Pic("ui/title_help.png", 500, 140, title(say("HOW TO PLAY"), PURPLE, 46)),
        Pic("ui/bk_random.png", 200, 120, bk_random),
        Pic("ui/present_card.png", 560, 760, present_card(say("GIFT PACK"), PINK)),
        Pic("ui/present1_card.png", 560, 760, present_card(say("STARTER PACK"), PURPLE)),
        Pic("ui/revive_card.png", 600, 840, card(600, 840, say("TIME UP!"), RED)),
        Pic("ui/gameover_card.png", 640, 880, gameover_card),
        Pic("ui/share_card.png", 626, 852, share_card),
        Pic("ui/about_card.png", 600, 840, about_card),
    ]
    return pics
