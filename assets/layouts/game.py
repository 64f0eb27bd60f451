"""The two heads-up layouts of the game scene and the first-throw tutorial."""
from _common import N, root, counter, text, W, GOLD, SCORE, TIME, NUM


def game_low():
    # The clock stands at the right, clear of the task tips that open beside the task icons.
    timer = N("Sprite", "Sprite_Time", pos=(622, 1192), image="frame:hud_timebk.png").add(
        counter("Num_Time0", (72, 42), TIME, "00"),
        counter("Num_Time1", (178, 42), TIME, "00"))
    return root("GameLow").add(timer)


def game_high():
    gold = N("Sprite", "Sprite_Gold", pos=(112, 1294), image="frame:hud_goldbk.png").add(
        counter("Num_Gold", (60, 30), GOLD, "0", scale=0.8, anchor=(0, 0.5)))
    score = N("Sprite", "Sprite_Score", pos=(W / 2, 1282), image="frame:hud_scorebk.png").add(
        counter("Num_Score", (110, 40), SCORE, "0", scale=0.85))
    r = root("GameHigh").add(gold, score)
    for name, x, pic in (("Button_Shop", 540, "btn_shop"), ("Button_Help", 620, "btn_help"),
                         ("Button_Pause", 700, "btn_pause")):
        r.add(N("Button", name, pos=(x, 1290), normal=f"frame:{pic}.png"))
    for i, y in enumerate((690, 580, 470)):
        r.add(N("Button", f"Button_Item{i}", pos=(62, y), normal=f"frame:btn_item{i}.png").add(
            counter("Num_Item", (74, 19), NUM, "0", scale=0.75)))
    return r


def tutorial():
    # Shown at half scale with its origin at (250, 500) of the screen; the bubble stays left of the boards.
    bubble = N("ImageView", "Image_Bubble", pos=(200, 330), image="file:res/ui/tutorial_bubble.png").add(
        text("Text_Ball", (330, 140), "Drag anywhere to aim,\nlet go to shoot!", 48, wrap=580),
        text("Text_Basket", (330, 140), "Throw the hoop onto\na glowing empty board!", 48, wrap=580))
    hand = N("Sprite", "Sprite_Hand", pos=(40, 80), image="file:res/ui/tutorial_hand.png")
    return N("Node", "Tutorial", size=(640, 480)).add(bubble, hand)


LAYOUTS = {
    "res/GameLow.csb": game_low,
    "res/GameHigh.csb": game_high,
    "res/Tutorial.csb": tutorial,
}
