"""Layouts of the title screen and the popups. Node names are the ones the screens look up."""
import os
import xml.etree.ElementTree as ET

from _common import N, root, counter, text, W, NUM, GOLD, SCORE, BACK

WHITE = (255, 255, 255)
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def gift_pack(pack_id):
    packs = ET.parse(os.path.join(DATA, "paydata.xml")).getroot().find("present")
    for data in packs.findall("data"):
        if int(data.get("id")) == pack_id:
            return [int(n.text) for n in data.findall("num")]
    raise SystemExit(f"content: paydata.xml has no gift pack {pack_id}")


def cover():
    bottom = N("Sprite", "Sprite_Bottom", pos=(W / 2, 96), image="frame:cover_bottom.png").add(
        N("CheckBox", "Box_Sound", pos=(130, 68), background="frame:btn_sound_off.png",
          backgroundSelected="frame:btn_sound_off.png", cross="frame:btn_sound_on.png", selected=True),
        N("Button", "Button_Share", pos=(350, 68), normal="frame:btn_rate.png"),
        N("Button", "Button_About", pos=(570, 68), normal="frame:btn_about.png"))
    return root("Cover").add(
        N("Sprite", "Sprite_Logo", pos=(W / 2, 1130), image="file:res/ui/logo.png"),
        N("Sprite", "Sprite_Mask", pos=(355, 740), image="frame:cover_plate.png"),
        N("Button", "Button_Start", pos=(W / 2, 530), normal="frame:btn_play.png"),
        N("Button", "Button_Present", pos=(175, 340), normal="frame:btn_gift.png"),
        N("Button", "Button_Achieve", pos=(W / 2, 340), normal="frame:btn_tasks.png"),
        N("Button", "Button_Shop", pos=(575, 340), normal="frame:btn_store.png"),
        bottom)


def shop():
    page = dict(pos=(25, 150), size=(700, 960), image="file:res/ui/shop_page.png", touch=True)
    items = N("Panel", "Panel_0", **page)
    hidden = dict(page, visible=False)
    names = ["Extra Hoop", "Long Sight", "Wind Shield"]
    infos = ["Swap the ball in hand for a hoop to hang.", "The aiming line shows the way down too.",
             "No wind on this throw."]
    for i in range(3):
        y = 800 - i * 290
        items.add(N("Sprite", f"Sprite_Item{i}", pos=(92, y), image=f"frame:shop_item{i}.png").add(
            counter("Num_Item", (100, 26), NUM, "0", scale=0.8)))
        items.add(N("Sprite", f"Sprite_Bar{i}", pos=(410, y), image="frame:shop_itembar.png").add(
            text(f"Text_ItemName{i}", (30, 200), names[i], 34, align="left", anchor=(0, 0.5)),
            text(f"Text_ItemInfo{i}", (30, 135), infos[i], 24, wrap=460, align="left", anchor=(0, 0.5)),
            N("Button", "Button_Buy", pos=(400, 62), normal="frame:btn_buy.png").add(
                counter("Num_Cost", (112, 44), NUM, "0"))))

    player_row = N("ImageView", "Image_Bar", pos=(320, 180), image="frame:shop_row_player.png").add(
        N("ImageView", "Image_BK", pos=(120, 160), image="frame:shop_portrait.png"),
        text("Text_Name", (250, 250), "Player", 36, align="left", anchor=(0, 0.5)),
        text("Text_Info", (250, 170), "", 24, wrap=340, align="left", anchor=(0, 0.5)),
        N("Sprite", "Image_Lock", pos=(120, 160), image="frame:shop_lock.png", z=3),
        N("Button", "Button_Buy", pos=(480, 62), normal="frame:btn_unlock.png").add(
            N("TextBMFont", "Num_Cost", pos=(100, 44), fnt=NUM, text="0", visible=False)),
        N("Button", "Button_Use", pos=(480, 62), normal="frame:btn_use.png"))
    players = N("Panel", "Panel_1", **hidden).add(
        N("ScrollView", "Scroll_Root", pos=(30, 30), size=(640, 900), inner=(640, 1680), direction="vertical",
          clip=True).add(player_row))

    gold_row = N("ImageView", "Image_Bar", pos=(350, 864), image="frame:shop_row_gold.png").add(
        counter("Num_Earn", (250, 66), GOLD, "0", anchor=(0, 0.5)),
        N("Button", "Button_Buy", pos=(500, 66), normal="frame:btn_get.png").add(
            N("TextBMFont", "Num_Cost", pos=(90, 44), fnt=NUM, text="0", visible=False)))
    gold = N("Panel", "Panel_2", **hidden).add(gold_row)

    bk_row = N("ImageView", "Image_Bar", pos=(320, 140), image="frame:shop_row_bk.png").add(
        N("ImageView", "Image_Icon", pos=(130, 115), image="file:res/ui/bk_random.png"),
        text("Text_Name", (260, 150), "Background", 34, align="left", anchor=(0, 0.5)),
        N("Button", "Button_Buy", pos=(470, 70), normal="frame:btn_unlock.png").add(
            N("TextBMFont", "Num_Cost", pos=(100, 44), fnt=NUM, text="0", visible=False)),
        N("Button", "Button_Use", pos=(470, 70), normal="frame:btn_use.png"))
    backgrounds = N("Panel", "Panel_3", **hidden).add(
        N("ScrollView", "Scroll_Root", pos=(30, 30), size=(640, 900), inner=(640, 1530), direction="vertical",
          clip=True).add(bk_row, N("Sprite", "Image_Select", pos=(320, 140), image="frame:shop_select.png")))

    r = root("Shop").add(
        # The banner and the gold pill beside it leave the pill room for five digits.
        N("Sprite", "Sprite_Title", pos=(W / 2, 1250), image="file:res/ui/title_shop.png", scale=0.7),
        N("Sprite", "Sprite_Gold", pos=(110, 1250), image="frame:hud_goldbk.png").add(
            counter("Num_Gold", (60, 30), GOLD, "0", scale=0.8, anchor=(0, 0.5))),
        N("Button", "Button_Reset", pos=(670, 1250), normal="frame:btn_reset.png"))
    for i, x in enumerate((120, 290, 460, 630)):
        r.add(N("CheckBox", f"Box_{i}", pos=(x, 1150), background=f"frame:tab{i}.png",
                backgroundSelected=f"frame:tab{i}.png", cross=f"frame:tab{i}_on.png", selected=(i == 0)))
    r.add(items, players, gold, backgrounds)
    r.add(N("Button", "Button_Back", pos=(W / 2, 80), normal=BACK))
    return r


def present(pack_id, card):
    amounts = gift_pack(pack_id)
    r = root("Present").add(N("Sprite", "Sprite_Card", pos=(W / 2, 700), image=f"file:res/ui/{card}"))
    for i, x in enumerate((215, 375, 535)):
        r.add(N("ImageView", f"Image_Item{i}", pos=(x, 860), image=f"frame:shop_item{i}.png").add(
            counter("Num_Item", (100, 26), NUM, "0", scale=0.8)))
    # Items, gold and the button spread evenly down the card below its ribbon.
    r.add(N("Sprite", "Sprite_GoldPile", pos=(300, 680), image="frame:go_gold.png"),
          counter("Num_PackGold", (360, 680), GOLD, str(amounts[3]), anchor=(0, 0.5)),
          N("Button", "Button_Buy", pos=(W / 2, 495), normal="frame:btn_getpack.png").add(
              N("TextBMFont", "Num_Cost", pos=(160, 60), fnt=NUM, text="0", visible=False)),
          N("Button", "Button_Back", pos=(615, 1035), normal="frame:btn_close.png"))
    return r


def help_page():
    return root("Help").add(
        N("ImageView", "Image_Title", pos=(W / 2, 1110), image="file:res/ui/title_help.png"),
        N("Sprite", "Sprite_TasksBK", pos=(W / 2, 1020), image="file:res/ui/help_linebk.png"),
        text("Text_Tasks", (W / 2, 1020), "Tasks still to do at your level:", 30, colour=WHITE),
        N("Sprite", "Sprite_HelpBK", pos=(W / 2, 300), image="file:res/ui/help_textbk.png"),
        text("Text_Help", (W / 2, 300),
             "Drag anywhere to aim and let go to shoot. Clean baskets power up the boards and add seconds. "
             "When a board is empty, throw a hoop onto it!", 28, colour=WHITE, wrap=640),
        N("Button", "Button_Back", pos=(W / 2, 100), normal=BACK))


def revive():
    return root("Revive").add(
        N("Sprite", "Sprite_Card", pos=(W / 2, 720), image="file:res/ui/revive_card.png"),
        text("Text_Task", (W / 2, 820), "Tasks left at this level: @n\nKeep going?", 30, wrap=500),
        N("Button", "Button_Gold", pos=(W / 2, 620), normal="frame:btn_revive.png"),
        N("Button", "Button_Back", pos=(W / 2, 440), normal="frame:btn_nothanks.png"))


def badge_plate(pos):
    return N("Sprite", "Sprite_Mask", pos=pos, image="frame:cover_plate.png")


def game_over():
    card = N("Sprite", "Sprite_BK", pos=(W / 2, 760), image="file:res/ui/gameover_card.png").add(
        badge_plate((300, 600)),
        counter("Num_Score", (320, 430), SCORE, "0"),
        counter("Num_MaxScore", (320, 280), GOLD, "0"),
        N("Sprite", "Sprite_Gold", pos=(270, 170), anchor=(0, 0.5), image="frame:go_gold.png").add(
            counter("Num_Gold", (112, 30), GOLD, "0", anchor=(0, 0.5))))
    return root("GameOver").add(
        card,
        N("Button", "Button_Home", pos=(160, 200), normal="frame:btn_home.png"),
        N("Button", "Button_Play", pos=(W / 2, 200), normal="frame:btn_replay.png"),
        N("Button", "Button_Share", pos=(590, 200), normal="frame:btn_share.png"))


def share():
    card = N("Sprite", "Sprite_BK", pos=(W / 2, 802), image="file:res/ui/share_card.png").add(
        badge_plate((293, 470)),
        counter("Num_Score", (313, 335), SCORE, "0"),
        counter("Num_MaxScore", (313, 225), GOLD, "0"),
        text("Text_Share", (313, 115), "I scored @n in @s!\nCan you beat me?", 30, wrap=540))
    return root("Share").add(
        card,
        N("Button", "Button_Back", pos=(170, 200), normal=BACK),
        N("Button", "Button_Share0", pos=(480, 200), normal="frame:btn_sharenow.png"),
        N("Button", "Button_Share1", pos=(480, 300), normal="frame:btn_sharemoments.png"))


def about():
    return root("About").add(
        N("Sprite", "Sprite_Card", pos=(W / 2, 720), image="file:res/ui/about_card.png"),
        text("Text_Name", (W / 2, 880), "Three Boards", 44),
        text("Text_Version", (W / 2, 825), "1.0", 28, colour=(102, 112, 137)),
        text("Text_03", (W / 2, 690), "", 28, wrap=500),
        text("Text_04", (W / 2, 520), "", 26, wrap=500),
        N("Button", "Button_Language", pos=(W / 2, 400), normal="frame:btn_language.png", font="Arial",
          fontSize=32, titleColor=(255, 255, 255)),
        N("Button", "Button_Back", pos=(W / 2, 200), normal=BACK))


LAYOUTS = {
    "res/Cover.csb": cover,
    "res/Shop.csb": shop,
    "res/Present.csb": lambda: present(300, "present_card.png"),
    "res/Present1.csb": lambda: present(301, "present1_card.png"),
    "res/Help.csb": help_page,
    "res/Revive.csb": revive,
    "res/GameOver.csb": game_over,
    "res/Share.csb": share,
    "res/About.csb": about,
}
