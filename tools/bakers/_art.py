"""Our own drawings of the game's pictures, in one warm look: cream paper,
kraft card, wood, pencil-brown ink, gold stars; red velvet for the stage.

draw(name, scale) returns a cairo ARGB32 surface of the picture named
`name` (base name, no extension) at `scale` times its tablet-pixel size."""
import math
import random

import cairo

from _artsizes import size_of
from _artkit import *  # noqa: F401,F403 (palette and primitives)
from _articons import *  # noqa: F401,F403
from _artpieces import *  # noqa: F401,F403
from _artplates import (  # noqa: F401 (painters the table below names)
    _arrow_white, _back_button, _bar, _brush, _cancel_button, _card, _copyright, _curved_arrow, _dark_panel,
    _desk_card, _espresso_button, _eyes, _fill, _fingertip, _gk_banner, _hint_button, _icon, _icon_button,
    _info_panel, _info_panel_icon, _label_plate, _level_card, _pack_unlocked_icon, _panel, _play_pill,
    _rotationspeed, _slider_knob, _slider_panel, _tag_plate, _thumb_noimage, _track, _tutorial_line,
    _undo_button, _usepicture,
    _walnut_plate, WALNUT_DEEP,
)

# ------------------------------------------------------------ dispatcher

def _segments(c, w, h, n, lit, labels=None):
    paper(c, 0, 0, w, h, r=h * 0.35, col=KRAFT, edge=KRAFT_DARK)
    seg = (w - 20) / n
    for i in range(n):
        x = 10 + i * seg
        if i + 1 == lit:
            rrect(c, x + 3, 8, seg - 6, h - 18, h * 0.3)
            c.set_source(vgrad(8, h - 10, shade(GOLD, 1.1), GOLD_DARK))
            c.fill()
        if labels:
            c.save()
            c.translate(x + seg / 2 - h * 0.25, h * 0.2)
            c.scale(h * 0.5, h * 0.5)
            icon(c, labels[i], INK)
            c.restore()
        elif i:
            c.set_source_rgba(*INK, 0.3)
            c.move_to(x, 12)
            c.line_to(x, h - 16)
            c.set_line_width(2)
            c.stroke()


# The game-mode switch's names are centred at 59, 176 and 293 of its 352
# pixels and fitted to 110: three segments of 117, each lit whole.
MODE_SWITCH_SEGMENT = 117 / 352
# The track is the lower 64 of the picture's 104 pixels; above its left part
# a tab carries the "Game mode:" header (white, 10 pixels from the left with
# its baseline at the track's top), wide enough for the longest language's.
MODE_SWITCH_TRACK = 64 / 104
MODE_SWITCH_TAB = 224 / 352
# The lit segment's brick, top and bottom of its gradient and its rim.
MODE_LIT_TOP, MODE_LIT_BOTTOM, MODE_LIT_RIM = 0.42, 0.34, 0.3


def _mode_switch(c, w, h, lit):
    # Espresso dark under the white names, the locked ones drawn at half
    # opacity; the chosen mode lit in deep brick, dark enough for the thin
    # strokes of a name shrunk to its segment on a phone without retina
    # screen. Its rim stays dark: the longer names reach the lit segment's
    # edge, and a bright rim there would stand behind them.
    th = h * MODE_SWITCH_TRACK
    ty = h - th
    r = th * 0.35
    lw = max(1.5, th * 0.03)
    shapes = (lambda: rrect(c, lw, lw, w * MODE_SWITCH_TAB - 2 * lw, h - 2 * lw, r),
              lambda: rrect(c, lw, ty + lw, w - 2 * lw - 1, th - 2 * lw - 2, r))
    for shape in shapes:
        drop_shadow(c, shape, 0, max(1, th * 0.015))
    # One outline round tab and track together: both stroked wide, then both
    # filled over the inner halves, so no seam crosses under the header.
    for shape in shapes:
        shape()
        c.set_source_rgb(*shade(GOLD_DARK, 0.8))
        c.set_line_width(2 * lw)
        c.stroke()
    for shape in shapes:
        shape()
        c.set_source(vgrad(0, h, ESPRESSO, shade(ESPRESSO, 0.93)))
        c.fill()
    seg = w * MODE_SWITCH_SEGMENT
    x0 = (w - 3 * seg) / 2
    for i in range(3):
        x = x0 + i * seg
        if i + 1 == lit:
            rrect(c, x + lw, ty + 2 * lw, seg - 2 * lw, th - 4 * lw - 2, th * 0.3)
            c.set_source(vgrad(ty, h, shade(BRICK, MODE_LIT_TOP), shade(BRICK, MODE_LIT_BOTTOM)))
            c.fill_preserve()
            c.set_source_rgb(*shade(BRICK, MODE_LIT_RIM))
            c.set_line_width(lw)
            c.stroke()
        elif i and i != lit:
            c.set_source_rgba(*PAPER, 0.25)
            c.move_to(x, ty + 12)
            c.line_to(x, h - 16)
            c.set_line_width(2)
            c.stroke()


STAR_MASK_FRAMES = 100


def star_mask_fill(k):
    """The share of the star that frame k of "hud_star_mask" shows filled."""
    return (STAR_MASK_FRAMES - k) / (STAR_MASK_FRAMES - 1)


def draw(name, scale):
    w0, h0 = size_of(name)
    w, h = max(1, int(round(w0 * scale))), max(1, int(round(h0 * scale)))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(surf)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    if scale < 1:
        # Smaller than the tablet (the phone edition): the tablet's drawing
        # itself, rasterised smaller, since some strokes and insets are
        # fixed pixel sizes that would otherwise change the picture.
        c.scale(w / w0, h / h0)
        paint(c, name, w0, h0, 1)
    else:
        paint(c, name, w, h, scale)
    surf.flush()
    return surf


def paint(c, n, w, h, s):
    if n.startswith("hud_star_mask_"):
        # The gauge shows frame 1 for a whole star and frame 100 once it is
        # lost, so frame k is the star (100 - k) / 99 filled: a wedge from
        # twelve o'clock, clockwise, that shrinks as the frames count up.
        k = int(n.rsplit("_", 1)[1])
        filled = star_mask_fill(k)
        c.save()
        c.scale(w, h)
        icon(c, "star_empty")
        if filled > 0:
            c.move_to(0.5, 0.5)
            c.arc(0.5, 0.5, 0.8, -math.pi / 2, -math.pi / 2 + 2 * math.pi * filled)
            c.close_path()
            c.clip()
            icon(c, "star")
        c.restore()
        return
    if n.startswith("trophy_"):
        draw_trophy(c, w, h, n[len("trophy_"):])
        return
    if n.startswith("pencil_"):
        pencil(c, w, h, PACK_COLOURS[n[7:]])
        return
    if n.startswith("ruler_"):
        ruler(c, w, h, PACK_COLOURS.get(n[6:], PACK_COLOURS["sample"]), n[6:])
        return
    if n.startswith("snowflake_0"):
        k = int(n[-1])
        c.set_source_rgba(1, 1, 1, 0.95)
        snowflake_shape(c, w / 2, h / 2, min(w, h) * 0.45, style=k % 3)
        return
    if n.startswith("result_improved_stamp_"):
        lang = n.rsplit("_", 1)[1]
        c.save()
        c.translate(w / 2, h / 2)
        c.rotate(-0.18)
        rrect(c, -w * 0.45, -h * 0.32, w * 0.9, h * 0.64, h * 0.08)
        c.set_source_rgba(*RED, 0.9)
        c.set_line_width(h * 0.06)
        c.stroke()
        fit_text(c, STAMP_TEXT.get(lang, STAMP_TEXT["en"]), 0, 0, w * 0.8, h * 0.3, col=RED)
        c.restore()
        return
    if n.startswith("menubutton_frame"):
        k = int(n[-1])
        rnd = random.Random(k)
        for _ in range(4):
            x, y, r = rnd.uniform(0.2, 0.8) * w, rnd.uniform(0.2, 0.8) * h, rnd.uniform(0.05, 0.12) * w
            g = cairo.RadialGradient(x, y, 0, x, y, r)
            g.add_color_stop_rgba(0, 1, 1, 0.9, 0.9)
            g.add_color_stop_rgba(1, 1, 1, 0.9, 0)
            c.set_source(g)
            star_path(c, x, y, r, r * 0.25, points=4, rot=0)
            c.fill()
        return
    if n.startswith("tutorial_highlight_0"):
        hole(c, w, h, w / 2, h / 2, w * 0.46, h * 0.46)
        return
    if n.startswith("hud_groupselect_"):
        parts = n.split("_")
        count = int(parts[2])
        _segments(c, w, h, count, 0 if parts[3] == "body" else int(parts[3]))
        return
    if n.startswith("levelselect_modewitch_"):
        _mode_switch(c, w, h, int(n[-1]))
        return
    if n.startswith("levelselect_statswitch_"):
        _segments(c, w, h, 3, int(n[-1]), labels=["clock", "star", "list"])
        return
    fn = PAINTERS.get(n)
    if fn is None:
        raise KeyError(f"no drawing for {n}")
    fn(c, w, h)



PAINTERS = {
    "Architecture_thumbnail_card_noimage": _thumb_noimage,
    "button_appstore": lambda c, w, h: (button(c, w, h, col=(0.2, 0.2, 0.22)),
                                        text(c, "More Games", w / 2, h / 2, h * 0.34, col=WHITE)),
    "button_appstore_rollover": lambda c, w, h: (button(c, w, h, col=(0.35, 0.35, 0.38)),
                                                 text(c, "More Games", w / 2, h / 2, h * 0.34, col=WHITE)),
    "button_giftapp_new": lambda c, w, h: (_walnut_plate(c, w, h),
                                           _share_icon_left(c, w, h)),
    "card_architect": _desk_card,
    "card_comingsoon": lambda c, w, h: _card(c, w, h, col=PAPER_DARK),
    "card_moregames": lambda c, w, h: (_card(c, w, h), _star_row(c, w, h)),
    "credits_cover_top": lambda c, w, h: _cover(c, w, h, top=True),
    "credits_cover_bottom": lambda c, w, h: _cover(c, w, h, top=False),
    "editor_button_icon_play": lambda c, w, h: _icon_button(c, w, h, "play", col=GREEN, ink=WHITE),
    "eraser_brush": _brush,
    "facebook_button": lambda c, w, h: _icon_button(c, w, h, "facebook", col=(0.23, 0.35, 0.60)),
    "game_logo": logo,
    "gamemode_selection_cards": lambda c, w, h: _mode_cards(c, w, h),
    "gamemode_selection_current_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "gamemode_selection_icon_locked": lambda c, w, h: _icon(c, w, h, "lock", PAPER),
    "gamemode_selection_icon_normal": lambda c, w, h: _icon(c, w, h, "star"),
    "gamemode_selection_icon_advanced": lambda c, w, h: _mode_icon(c, w, h, 2),
    "gamemode_selection_icon_pro": lambda c, w, h: _mode_icon(c, w, h, 3),
    "gk-icon": lambda c, w, h: _icon_button(c, w, h, "cup", col=KRAFT, round_=False),
    "gk-notification": _gk_banner,
    "halloween_eyes": _eyes,
    "hud_button_arrow_left": _arrow_white("left"),
    "hud_button_arrow_right": _arrow_white("right"),
    "hud_button_body": lambda c, w, h: _walnut_plate(c, w, h, tones=WALNUT_DEEP),
    "hud_button_back": _back_button,
    "hud_button_hint": _hint_button,
    "hud_button_restart": lambda c, w, h: _icon_button(c, w, h, "restart"),
    "hud_panel_level": lambda c, w, h: _dark_panel(c, w, h),
    # Stars from x 34 and the time from x 174: no room for a clock as well.
    "hud_panel_time": lambda c, w, h: _dark_panel(c, w, h),
    "hud_panel_time_star_empty": lambda c, w, h: _icon(c, w, h, "star_empty"),
    "hut_levelcomplete_star_empty": lambda c, w, h: _icon(c, w, h, "star_empty"),
    "hut_levelcomplete_star_full": lambda c, w, h: _icon(c, w, h, "star"),
    "hut_levelcomplete_timer_icon": lambda c, w, h: _icon(c, w, h, "clock", GOLD_DARK),
    "hud_hint_rotate": lambda c, w, h: _dark_panel(c, w, h),
    "hud_hint_top": lambda c, w, h: _walnut_plate(c, w, h, r=h * 0.25),
    "hud_hint_top_circle": lambda c, w, h: _ring(c, w, h),
    "icloud_menu_button": lambda c, w, h: button(c, w, h, col=BLUE, r=h * 0.3),
    "icloud_menu_button_icon-on": lambda c, w, h: _icon(c, w, h, "cloud", WHITE),
    # Stretched over twice the window: a plain dim, not a panel.
    "ingame_menu_background": _fill((0.06, 0.04, 0.03), 0.9),
    # Gold lettering (the pause menu's and the editor menu's) needs a dark ground.
    "ingame_menu_button": lambda c, w, h: _walnut_plate(c, w, h),
    # The pause menu's toggles show "_on" while sound plays (state 0) and
    # "_off" once it is muted (state 1).
    "ingame_menu_button_musicmute_on": lambda c, w, h: _icon_button(c, w, h, "note"),
    "ingame_menu_button_musicmute_off": lambda c, w, h: _icon_button(c, w, h, "note_off"),
    "ingame_menu_button_soundmute_on": lambda c, w, h: _icon_button(c, w, h, "speaker"),
    "ingame_menu_button_soundmute_off": lambda c, w, h: _icon_button(c, w, h, "speaker_off"),
    "label_loading": lambda c, w, h: _tag_plate(c, w, h),
    "label_menu_copyrights": _copyright,
    # A walnut card (the white numbers need a dark ground) inset in its
    # canvas: buttons stand 100 points apart and their marks sit at the
    # card's corners, inside the 128-point canvas.
    "level_button": lambda c, w, h: _level_card(c, w, h),
    "level_button_cheated_icon": lambda c, w, h: _icon(c, w, h, "bulb"),
    "level_button_complete_icon": lambda c, w, h: _badge(c, w, h, (0.72, 0.45, 0.22)),
    "level_button_complete_icon_gold": lambda c, w, h: _badge(c, w, h, GOLD),
    "level_button_complete_icon_silver": lambda c, w, h: _badge(c, w, h, (0.78, 0.78, 0.80)),
    "level_button_inprogress_icon": lambda c, w, h: _icon(c, w, h, "pencil"),
    "level_button_lock_icon": lambda c, w, h: _icon(c, w, h, "lock"),
    "level_status_star_empty": lambda c, w, h: _icon(c, w, h, "star_empty"),
    "level_status_star_full": lambda c, w, h: _icon(c, w, h, "star"),
    "level_name_panel": lambda c, w, h: _walnut_plate(c, w, h),
    "level_name_panel_wide": lambda c, w, h: _walnut_plate(c, w, h),
    "level_pack_unlocked_icon": _pack_unlocked_icon,
    "level_pack_unlocked_panel": lambda c, w, h: _walnut_plate(c, w, h, r=h * 0.2),
    "levelpack_card_button_close": lambda c, w, h: _icon_button(c, w, h, "cross", col=RED, ink=WHITE),
    "levelpack_info_panel": _info_panel,
    "levelpack_info_panel_icon_arrow": lambda c, w, h: _info_panel_icon(c, w, h, "chevron", WHITE),
    "levelpack_info_panel_icon_star": lambda c, w, h: _info_panel_icon(c, w, h, "star", None),
    "levelpack_loading_background": lambda c, w, h: _dark_panel(c, w, h),
    "levelpack_loading_spinning_circle": lambda c, w, h: _icon(c, w, h, "spinner"),
    "levelpack_navigation_dot": lambda c, w, h: _dot(c, w, h),
    "levelpack_progressbar_empty": lambda c, w, h: _bar(c, w, h, False),
    "levelpack_progressbar_full": lambda c, w, h: _bar(c, w, h, True),
    "levelpack_star": lambda c, w, h: _icon(c, w, h, "star"),
    "levelpack_total_stars": lambda c, w, h: _dark_panel(c, w, h),
    "levelpack_total_stars_icon": lambda c, w, h: _icon(c, w, h, "star"),
    "levelselect_button_next": lambda c, w, h: _icon_button(c, w, h, "right"),
    "levelselect_button_prev": lambda c, w, h: _icon_button(c, w, h, "left"),
    "menu_button_achievements": lambda c, w, h: _icon_button(c, w, h, "podium", col=GOLD),
    "menu_button_leaderboards": lambda c, w, h: _icon_button(c, w, h, "list", col=GOLD),
    "menu_button_options": lambda c, w, h: _icon_button(c, w, h, "gear", col=GOLD),
    "menu_button_play": _play_pill,
    "menu_button_trophies": lambda c, w, h: _icon_button(c, w, h, "cup", col=GOLD),
    "options_button_body": lambda c, w, h: _walnut_plate(c, w, h),
    "options_button_scroller": _slider_knob,
    "options_rotationspeed": _rotationspeed,
    "popup_levelcompleted": lambda c, w, h: _walnut_plate(c, w, h, r=h * 0.16, ruled=True),
    "popup_levelpackcompleted": lambda c, w, h: _walnut_plate(c, w, h, r=h * 0.1, ruled=True),
    "top_hints": _panel,
    "transparent": lambda c, w, h: None,
    "trophies_background_black": _fill((0, 0, 0)),
    "trophies_curtain_left": lambda c, w, h: curtain(c, w, h, True),
    "trophies_curtain_right": lambda c, w, h: curtain(c, w, h, False),
    "trophies_hud_title_big": lambda c, w, h: _plaque(c, w, h),
    "trophies_hud_title_normal": lambda c, w, h: _plaque(c, w, h),
    "trophies_light_spot": spotlight,
    "tutorial_arrow": _arrow_white("right"),
    "tutorial_arrow_bottom": _arrow_white("down"),
    "tutorial_arrow_top": _arrow_white("up"),
    "tutorial_highlight_black": _fill((0, 0, 0)),
    "tutorial_popup_small": lambda c, w, h: _walnut_plate(c, w, h, r=min(w, h) * 0.1, ruled=True),
    "tutorial_popup_big": lambda c, w, h: _walnut_plate(c, w, h, r=min(w, h) * 0.1, ruled=True),
    "tutorial_step1_fingertip": _fingertip,
    "tutorial_step1_line": _tutorial_line,
    "tutorial_step2_arrow": _curved_arrow,
    "white-splash": _fill((1, 1, 1)),
    # The editor's step and text buttons carry small white labels.
    "editor_step_navigation_button": _espresso_button,
    "editor_undo_button": _undo_button,
    "editor_cancel-button": _cancel_button,
    # Opaque: its small white text must not depend on the picture behind it.
    "editor_processing_popup": lambda c, w, h: _dark_panel(c, w, h, alpha=1.0, col=ESPRESSO),
    "editor_processing_popup_done_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "editor_processing_popup_icon": lambda c, w, h: _icon(c, w, h, "spinner"),
    "editor_processing_popup_loadingbar_empty": lambda c, w, h: _bar(c, w, h, False),
    "editor_processing_popup_loadingbar_full": lambda c, w, h: _bar(c, w, h, True),
    "editor_level_thumbnail_close_button": lambda c, w, h: _icon_button(c, w, h, "cross", col=RED, ink=WHITE),
    "editor_usepicture_button": _usepicture,
    "editor_slider_controller_panel": _slider_panel,
    "editor_slider_controller_scroll_area": _track,
    "editor_slider_controller_scroller": _slider_knob,
    "editor_settheme_button": _espresso_button,
    # Stretched under the load-level browser's texts on the wooden desk: paper
    # for its grey title, near black for the white instruction and level names.
    "editor_load_level_title_plate": lambda c, w, h: paper(c, 0, 0, w, h, r=h * 0.3),
    "editor_load_level_text_plate": lambda c, w, h: _dark_panel(c, w, h, alpha=1.0, col=shade(ESPRESSO, 0.5)),
    # Paper under the theme menu's grey title, which would sink into the dim;
    # black under its theme names, whose thin white strokes need the darkest ground.
    "editor_set_theme_title_plate": lambda c, w, h: _label_plate(c, w, h, col=PAPER),
    "editor_theme_name_plate": _fill((0, 0, 0)),
    "editor_current_theme_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "editor_menu_background": _panel,
    "editor_button_icon_edit": lambda c, w, h: _icon(c, w, h, "pencil"),
    "editor_button_icon_save": lambda c, w, h: _icon(c, w, h, "save"),
    "editor_button_icon_share": lambda c, w, h: _icon(c, w, h, "share"),
    "editor_share_done_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "editor_share_icon_email": lambda c, w, h: _icon(c, w, h, "email"),
    "editor_share_icon_facebook": lambda c, w, h: _icon(c, w, h, "facebook"),
    "editor_share_icon_twitter": lambda c, w, h: _icon(c, w, h, "twitter"),
    "editor_usepicture_camera_icon": lambda c, w, h: _icon(c, w, h, "camera"),
    "editor_usepicture_library_icon": lambda c, w, h: _icon(c, w, h, "photos"),
}


def _share_icon_left(c, w, h):
    c.save()
    c.translate(h * 0.2, h * 0.15)
    c.scale(h * 0.7, h * 0.7)
    icon(c, "share", PAPER)
    c.restore()


def _star_row(c, w, h):
    # Five stars, a store's rating, in a gentle arch over the middle of the
    # card: the Play button keeps the lower right corner to itself.
    s, step = w * 0.12, w * 0.135
    for i in range(5):
        c.save()
        lift = (2 - abs(i - 2)) * h * 0.025
        c.translate(w / 2 + (i - 2) * step - s / 2, h * 0.36 - lift)
        c.scale(s, s)
        icon(c, "star")
        c.restore()


def _cover(c, w, h, top):
    # The credits clip their column to the card's panel, so the covers only
    # shade the window's edge a little; the desk and the title show through.
    edge = h * 0.2
    g = cairo.LinearGradient(0, 0 if top else h, 0, edge if top else h - edge)
    g.add_color_stop_rgba(0, 0.25, 0.16, 0.09, 0.35)
    g.add_color_stop_rgba(1, 0.25, 0.16, 0.09, 0)
    c.set_source(g)
    c.paint()


# The picture is centred on the screen like the cards it holds; its top band
# carries a paper label for the screen's grey title, which stands above the
# cards on the wooden desk, and its bottom margin a walnut strip under the
# white instructions, which the bare grain would leave too faint. Fractions of
# the height of the cards' part, which the margin adds to below and above.
MODE_TITLE_BAND, MODE_CARDS_BAND = 65 / 500, 392 / 500
MODE_MARGIN = 30 / 500
# The instructions end 434 points right of the centre, 246 below it, and run
# up to 524 points leftwards (the longest language); fractions of the width.
MODE_STRIP_LEFT, MODE_STRIP_RIGHT = 360 / 960, 936 / 960


def _mode_cards(c, w, h):
    body = h / (1 + 2 * MODE_MARGIN)
    margin = body * MODE_MARGIN
    c.save()
    c.translate(0, margin)
    top = body * MODE_TITLE_BAND
    paper(c, w * 0.02, top * 0.05, w * 0.66, top * 0.92, r=top * 0.2)
    c.save()
    c.translate(0, (body - body * MODE_CARDS_BAND) / 2)
    for i in range(3):
        _mode_card(c, w, body * MODE_CARDS_BAND, i)
    c.restore()
    c.restore()
    # the instructions' line centre: 246 points under the window's centre
    # tall enough that the rim stays clear of the text's edges
    strip_h = body * 56 / 500
    mid = h / 2 + body * 246 / 500
    c.save()
    c.translate(w * MODE_STRIP_LEFT, mid - strip_h / 2)
    _walnut_plate(c, w * (MODE_STRIP_RIGHT - MODE_STRIP_LEFT), strip_h, r=strip_h * 0.45)
    c.restore()


def _mode_card(c, w, h, i):
    cw = w / 3
    c.save()
    c.translate(i * cw + cw * 0.05, h * 0.04)
    c.rotate((i - 1) * 0.01)
    # walnut, as the other plates under white text: the modes' headlines
    # and the stars they need are white; no ruled lines, which a phone's
    # small headlines would stand on; tall enough that the rim stays clear
    # of the "current" line at the foot of the card
    _walnut_plate(c, cw * 0.9, h * 0.92, r=cw * 0.06)
    c.restore()


def _mode_icon(c, w, h, stars):
    # two stars side by side, three in a small pyramid
    s = min(w, h) * (0.5 if stars == 2 else 0.44)
    spots = {2: [(-0.5, 0), (0.5, 0)], 3: [(-0.55, 0.32), (0.55, 0.32), (0, -0.42)]}[stars]
    for dx, dy in spots:
        c.save()
        c.translate(w / 2 + dx * s - s / 2, h / 2 + dy * s - s / 2)
        c.scale(s, s)
        icon(c, "star")
        c.restore()


def _ring(c, w, h):
    c.arc(w / 2, h / 2, min(w, h) * 0.42, 0, 2 * math.pi)
    c.set_source_rgba(*GOLD, 0.9)
    c.set_line_width(min(w, h) * 0.08)
    c.stroke()


def _badge(c, w, h, col):
    c.arc(w / 2, h / 2, min(w, h) * 0.44, 0, 2 * math.pi)
    c.set_source(vgrad(0, h, shade(col, 1.15), shade(col, 0.7)))
    c.fill()
    c.save()
    c.translate(w * 0.15, h * 0.15)
    c.scale(w * 0.7, h * 0.7)
    icon(c, "check", WHITE)
    c.restore()


def _dot(c, w, h):
    c.arc(w / 2, h / 2, min(w, h) * 0.4, 0, 2 * math.pi)
    c.set_source_rgba(*WHITE, 0.95)
    c.fill_preserve()
    c.set_source_rgba(*INK, 0.6)
    c.set_line_width(max(1, w * 0.08))
    c.stroke()


def _plaque(c, w, h):
    # Walnut, not light wood: the small cream description reads on it on the 480-point phone.
    rrect(c, 2, 2, w - 4, h - 4, h * 0.2)
    c.set_source(vgrad(0, h, *WALNUT_DEEP))
    c.fill_preserve()
    c.set_source(vgrad(0, h, shade(GOLD, 1.1), GOLD_DARK))
    c.set_line_width(max(2, h * 0.06))
    c.stroke()
