"""Sizes of the game's pictures in tablet pixels (the "-hd" forms are twice
these). Where the layout gives offsets inside a picture, its size fits them."""

SIZES = {
    "Architecture_thumbnail_card_noimage": (200, 150),
    "button_appstore": (240, 80), "button_appstore_rollover": (240, 80),
    "button_giftapp_new": (278, 64),
    "card_architect": (860, 640), "card_comingsoon": (720, 450), "card_moregames": (720, 450),
    "credits_cover_top": (1024, 160), "credits_cover_bottom": (1024, 160),
    "editor_button_icon_play": (96, 96), "eraser_brush": (64, 64), "facebook_button": (128, 128),
    "game_logo": (640, 240), "gamemode_selection_cards": (960, 560),
    "gamemode_selection_current_icon": (48, 48), "gamemode_selection_icon_locked": (120, 120),
    "gamemode_selection_icon_normal": (120, 120), "gamemode_selection_icon_advanced": (120, 120),
    "gamemode_selection_icon_pro": (120, 120),
    "gk-icon": (64, 64), "gk-notification": (600, 80), "halloween_eyes": (300, 120),
    "hud_button_arrow_left": (48, 48), "hud_button_arrow_right": (48, 48),
    "hud_button_body": (220, 72), "hud_button_back": (200, 72),
    "hud_button_hint": (270, 60), "hud_button_restart": (96, 96),
    "hud_groupselect_3_body": (336, 76), "hud_groupselect_4_body": (434, 76),
    "hud_panel_level": (156, 60), "hud_panel_time": (264, 60), "hud_panel_time_star_empty": (36, 36),
    "hut_levelcomplete_star_empty": (40, 40), "hut_levelcomplete_star_full": (40, 40),
    "hut_levelcomplete_timer_icon": (40, 40),
    "hud_hint_rotate": (320, 120), "hud_hint_top": (96, 56), "hud_hint_top_circle": (80, 80),
    "icloud_menu_button": (160, 110), "icloud_menu_button_icon-on": (64, 64),
    "ingame_menu_background": (16, 16), "ingame_menu_button": (360, 80),
    "label_loading": (280, 120), "label_menu_copyrights": (220, 28),
    "level_button": (128, 128), "level_name_panel": (420, 80), "level_name_panel_wide": (620, 80),
    "level_pack_unlocked_icon": (64, 64), "level_pack_unlocked_panel": (420, 110),
    "levelpack_card_button_close": (64, 64), "levelpack_info_panel": (172, 92),
    "levelpack_info_panel_icon_star": (24, 37), "levelpack_info_panel_icon_arrow": (24, 37),
    "levelpack_loading_background": (180, 180), "levelpack_loading_spinning_circle": (96, 96),
    "levelpack_navigation_dot": (20, 20), "levelpack_progressbar_empty": (300, 24),
    "levelpack_progressbar_full": (300, 24), "levelpack_total_stars": (260, 90),
    "levelselect_button_next": (80, 80), "levelselect_button_prev": (80, 80),
    "levelselect_modewitch_1": (352, 104), "levelselect_modewitch_2": (352, 104),
    "levelselect_modewitch_3": (352, 104),
    "menu_button_play": (300, 96),
    "options_button_body": (300, 76), "options_button_scroller": (48, 48), "options_rotationspeed": (340, 80),
    "popup_levelcompleted": (600, 170), "popup_levelpackcompleted": (600, 320),
    "result_improved_stamp": (220, 110),
    "transparent": (20, 20),
    "trophies_background_black": (8, 8), "trophies_curtain_left": (560, 768),
    "trophies_curtain_right": (560, 768), "trophies_light_spot": (520, 768),
    "trophies_hud_title_big": (620, 130), "trophies_hud_title_normal": (520, 110),
    "tutorial_highlight_black": (8, 8), "tutorial_popup_small": (600, 220), "tutorial_popup_big": (720, 300),
    "tutorial_step1_fingertip": (96, 96), "tutorial_step1_line": (600, 140), "tutorial_step2_arrow": (160, 160),
    "tutorial_arrow": (96, 96), "tutorial_arrow_bottom": (96, 96), "tutorial_arrow_top": (96, 96),
    # The spotlights' spots end where their dark rectangles begin: an overlap
    # would show as a darker band, a gap as a light seam.
    "tutorial_highlight_01": (140, 72), "tutorial_highlight_02": (142, 72), "tutorial_highlight_03": (112, 72),
    "tutorial_highlight_04": (94, 94), "tutorial_highlight_05": (256, 76),
    "white-splash": (16, 16),
    "editor_step_navigation_button": (200, 70), "editor_undo_button": (150, 64),
    "editor_cancel-button": (200, 72), "editor_processing_popup": (420, 200),
    "editor_processing_popup_loadingbar_empty": (300, 20), "editor_processing_popup_loadingbar_full": (300, 20),
    "editor_level_thumbnail_close_button": (56, 56), "editor_usepicture_button": (240, 240),
    "editor_slider_controller_panel": (600, 120), "editor_slider_controller_scroll_area": (420, 40),
    "editor_slider_controller_scroller": (48, 60), "editor_settheme_button": (240, 70),
    "editor_menu_background": (600, 500), "editor_set_theme_title_plate": (600, 100),
    "editor_theme_name_plate": (16, 16),
    "editor_load_level_title_plate": (400, 100), "editor_load_level_text_plate": (300, 60),
}

PREFIX_SIZES = [
    ("hud_star_mask_", (40, 40)), ("trophy_", (256, 256)), ("pencil_", (600, 60)),
    ("ruler_", (720, 90)), ("snowflake_0", (32, 32)), ("result_improved_stamp_", (220, 110)),
    ("menubutton_frame", (100, 100)),
    ("hud_groupselect_3_", (336, 76)), ("hud_groupselect_4_", (434, 76)),
    ("levelselect_statswitch_", (240, 64)), ("menu_button_", (100, 100)),
    ("ingame_menu_button_", (80, 80)), ("level_button_", (40, 40)), ("level_status_star", (28, 28)),
    ("levelpack_info_panel_icon", (24, 24)), ("levelpack_", (48, 48)),
    ("editor_processing_popup_", (64, 64)), ("editor_share_icon_", (96, 96)),
    ("editor_button_icon_", (96, 96)), ("editor_usepicture_", (96, 96)), ("editor_", (48, 48)),
]


def size_of(name):
    if name in SIZES:
        return SIZES[name]
    for prefix, size in PREFIX_SIZES:
        if name.startswith(prefix):
            return size
    raise KeyError(f"no size for {name}")
