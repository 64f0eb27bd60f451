"""The gallery's comparison of the picture sets: one crop of the game scene in a 1080 x 1920
window, drawn from the 1x set and from the 2x set (content_shots' sharp_1x.png, sharp_2x.png),
side by side and enlarged so that softness shows."""
import os

import cairo

CROP = (560, 380, 480, 480)  # x, y, width, height in window pixels: the top basket and a banner
ZOOM = 2
HEIGHT = 60 + CROP[3] * ZOOM + 50


def draw(ctx, shots, top):
    """Draws the section from `top`; returns the next free y."""
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(30)
    ctx.move_to(20, top + 40)
    ctx.show_text(f"A 1080 x 1920 window, one crop at {ZOOM}x: "
                  "the 1x pictures (left) and the 2x pictures (right)")
    x, y, w, h = CROP
    for k, scale in enumerate((1, 2)):
        path = os.path.join(shots, f"sharp_{scale}x.png")
        if not os.path.exists(path):
            continue
        left = 20 + k * (w * ZOOM + 40)
        ctx.save()
        ctx.translate(left, top + 60)
        ctx.rectangle(0, 0, w * ZOOM, h * ZOOM)
        ctx.clip()
        ctx.scale(ZOOM, ZOOM)
        ctx.set_source_surface(cairo.ImageSurface.create_from_png(path), -x, -y)
        ctx.get_source().set_filter(cairo.FILTER_NEAREST)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.1, 0.1, 0.2)
        ctx.set_font_size(20)
        ctx.move_to(left, top + 60 + h * ZOOM + 30)
        ctx.show_text(f"{scale}x set")
    return top + HEIGHT
