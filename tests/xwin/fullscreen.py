#!/usr/bin/python3
"""The built game in fullscreen on desktops of several sizes: the pointer drives the game's arrow,
the mode buttons' glow and the piece in hand exactly as in a window, through the scaled and
letterboxed picture; F11, Alt+Enter and the options' toggle switch the same way.

The pointer is moved two ways, since they reach the game differently: xdotool's absolute
mousemove warps the pointer (the X server reports no device motion), while XTest motion is what a
mouse produces. Both must work.

usage: fullscreen.py path/to/super-shake-stack [WIDTHxHEIGHT ...]
(by default 1600x1200, the wide 1280x800 with bars beside the picture, and 1024x768 where only
the main menu is checked)
Set XWIN_KEEP=1 to keep each run's folder (logs, the screenshot of a failed check).
"""
import sys

import numpy as np

import pictures as pic
from arcade import CELL, ArcadePlayer, cell_centre, cell_origin
from real_window import (ARCADE, ARCADE_GLOW, DONE, FULL_SCREEN_TOGGLE, NEUTRAL, OPTIONS, OPTIONS_BUTTON,
                         Player, options_picture)
import xsession

SCREENS = [(1600, 1200), (1280, 800), (1024, 768)]


def viewport(screen_width, screen_height):
    """Where the renderer puts the scaled picture: its whole-pixel width (or height) centred, as
    SDL's logical size places it."""
    if screen_width * pic.HEIGHT > screen_height * pic.WIDTH:
        width = int(pic.WIDTH * screen_height / pic.HEIGHT)
        return (screen_width - width) // 2, 0, width, screen_height
    height = int(pic.HEIGHT * screen_width / pic.WIDTH)
    return 0, (screen_height - height) // 2, screen_width, height


def unscaled(screen):
    """The 640 x 480 picture back from a fullscreen screenshot: each picture pixel read at the
    centre of the screen pixels it was scaled to (the renderer scales by nearest pixel)."""
    left, top, width, height = viewport(screen.shape[1], screen.shape[0])
    xs = left + ((np.arange(pic.WIDTH) + 0.5) * width / pic.WIDTH).astype(int)
    ys = top + ((np.arange(pic.HEIGHT) + 0.5) * height / pic.HEIGHT).astype(int)
    return screen[ys][:, xs]


def centre_on_screen(px, py, screen_size):
    left, top, width, height = viewport(*screen_size)
    return left + int((px + 0.5) * width / pic.WIDTH), top + int((py + 0.5) * height / pic.HEIGHT)


class FullscreenPlayer(Player):
    """The real-window player, looking at the fullscreen picture scaled back to 640 x 480 and
    moving the pointer by warps or by XTest motion."""

    def __init__(self, session, motion):
        super().__init__(session)
        self.motion = motion

    def to_screen(self, px, py):
        if not self.fullscreen():
            return super().to_screen(px, py)
        return centre_on_screen(px, py, self.s.xlib.screen_size)

    def shot(self):
        self.s.check_game_alive()
        if not self.fullscreen():
            self.last_shot = None
            return None
        self.last_shot = unscaled(self.s.grab_screen())
        return self.last_shot

    def cursor_at(self, shot, px, py):
        # SDL maps the pointer by the corners of screen pixels and scales the picture by their
        # centres: where the scale is not whole the arrow may sit one picture pixel aside. The
        # place it is found at is where the checks then leave the arrow out.
        if shot is None:
            return False
        for dy in (0, -1, 1):
            for dx in (0, -1, 1):
                if self.cursor.drawn_at(shot, px + dx, py + dy):
                    self.pointer = (px + dx, py + dy)
                    return True
        return False

    def place(self, sx, sy):
        if self.motion == "xtest":
            self.s.device_move_to(sx, sy)
        else:
            self.s.move_to(sx, sy)

    def move(self, px, py, wait_cursor=True):
        self.pointer = (px, py)
        sx, sy = self.to_screen(px, py)
        self.place(sx, sy)
        if not wait_cursor:
            return

        def probe():
            if self.cursor_at(self.shot(), px, py):
                return True
            # A pointer already in place reports no motion: a step aside and back.
            self.place(sx + 1, sy)
            self.place(sx, sy)
            return False

        self.s.wait_until(f"the game's arrow follows the {self.motion} pointer to {px},{py} in fullscreen", probe,
                          explain=self.keep_shot)


def glow_follows(p, title):
    """Over the Arcade button the glow sparkles; away from it the title comes back."""
    everything = pic.full_mask()
    p.move(*ARCADE)
    sparkles = p.without_cursor(~pic.cut(everything, *ARCADE_GLOW))
    p.s.wait_until(f"the Arcade button sparkles under the {p.motion} pointer in fullscreen",
                   lambda: (d := pic.differences(p.shot(), title, sparkles)) is not None and len(d) > 20,
                   explain=p.keep_shot)
    p.move(*NEUTRAL)
    p.wait_picture(f"the sparkles die down once the {p.motion} pointer left", title, everything)


def back_where_it_was(s, before, how):
    """The window comes back from fullscreen at the place it left, not in a corner."""
    s.wait_until(f"{how} brings the window back", lambda: s.client_rect()[2:] == xsession.PICTURE_SIZE,
                 explain=lambda: f"the window is {s.client_rect()}")
    s.wait_window_settled()
    s.wait_until(f"the window is back at {before[:2]} after {how}", lambda: s.client_rect() == before,
                 timeout=5, explain=lambda: f"it is at {s.client_rect()}")


def display_switches_agree(s, title):
    """F11, Alt+Enter and the options' toggle each switch both ways, and the options show it."""
    windowed = Player(s)
    # Somewhere the game would not put it by itself.
    s.xdotool("windowmove", s.window, 210, 130)
    s.wait_window_settled()
    before = s.client_rect()
    for key in ("F11", "alt+Return"):
        s.key(key)
        s.wait_until(f"{key} makes the game fullscreen", windowed.fullscreen,
                     explain=lambda: f"the window is {s.client_rect()}")
        s.key(key)
        back_where_it_was(s, before, key)
        windowed.move(*NEUTRAL)
        windowed.wait_picture(f"the title is back in the window after {key}", title, pic.full_mask())
    # The options' toggle shows what the keys did: off in the window, on after F11.
    options, options_mask = options_picture(title)
    windowed.click_at(*OPTIONS)
    windowed.wait_picture("the options panel opens", options, pic.cut(options_mask, *OPTIONS_BUTTON))
    windowed.move(*NEUTRAL)
    windowed.wait_picture("the options panel is shown", options, options_mask)
    toggle = (FULL_SCREEN_TOGGLE[0] - 16, FULL_SCREEN_TOGGLE[1] - 16, 32, 32)
    off = windowed.shot()[toggle[1]:toggle[1] + 32, toggle[0]:toggle[0] + 32].copy()
    s.key("F11")
    s.wait_until("F11 over the options makes the game fullscreen", windowed.fullscreen)
    full = FullscreenPlayer(s, "warp")
    full.move(*NEUTRAL)
    s.wait_until("the options' toggle shows fullscreen after F11",
                 lambda: (shot := full.shot()) is not None and
                 not np.array_equal(shot[toggle[1]:toggle[1] + 32, toggle[0]:toggle[0] + 32], off),
                 explain=full.keep_shot)
    # The toggle itself brings the window back, and Alt+Enter takes it to fullscreen again.
    full.click_at(*FULL_SCREEN_TOGGLE)
    back_where_it_was(s, before, "the options' toggle")
    windowed.move(*NEUTRAL)
    s.wait_until("the toggle shows the window again", lambda: np.array_equal(
        windowed.shot()[toggle[1]:toggle[1] + 32, toggle[0]:toggle[0] + 32], off), explain=windowed.keep_shot)
    windowed.click_at(*DONE)
    windowed.move(*NEUTRAL)
    windowed.wait_picture("the options close", title, pic.full_mask())

    # A start in fullscreen knows the window's place too: ended in fullscreen and started again,
    # F11 brings the window back where it was.
    s.key("F11")
    s.wait_until("F11 makes the game fullscreen before the end", windowed.fullscreen)
    s.stop("game")
    s._spawn("game", [s.game], cwd=s.work)
    s.window = s.wait_until("the game's window appears again", s._find_window, 120)
    s.wait_until("the game starts in fullscreen", windowed.fullscreen, explain=lambda: f"it is {s.client_rect()}")
    s.key("F11")
    back_where_it_was(s, before, "F11 after a start in fullscreen")
    windowed.move(*NEUTRAL)
    windowed.wait_picture("the title is shown in the window", title, pic.full_mask())


def run_on(game, screen, switches, play):
    with xsession.Session(game, screen=screen) as s:
        title = pic.title()
        everything = pic.full_mask()
        s.start_game()
        windowed = Player(s)
        windowed.move(*NEUTRAL)
        windowed.wait_picture("the title is shown", title, everything)

        if switches:
            display_switches_agree(s, title)

        # Fullscreen by F11: both kinds of motion drive the arrow and the glow on the main menu.
        s.key("F11")
        s.wait_until("F11 makes the game fullscreen", windowed.fullscreen)
        for motion in ("warp", "xtest"):
            p = FullscreenPlayer(s, motion)
            p.move(*NEUTRAL)
            p.wait_picture(f"the title is shown in fullscreen ({motion})", title, everything)
            for point in ((100, 100), (320, 240), (5, 475), (634, 5)):
                p.move(*point)
            glow_follows(p, title)

        if not play:
            print(f"{screen[0]}x{screen[1]}: the arrow and the glow follow the pointer in fullscreen")
            return
        # Play: the piece in hand follows the pointer over the board, by warps and by XTest.
        p = FullscreenPlayer(s, "warp")
        game = ArcadePlayer(p)
        game.start(ARCADE)
        previous = None
        for motion, spot in (("warp", (3, 4)), ("xtest", (8, 9)), ("warp", (8, 4)), ("xtest", (3, 9))):
            p.motion = motion
            piece_follows(p, game, spot, previous)
            previous = spot
        print(f"{screen[0]}x{screen[1]}: the arrow, the glow and the piece follow the pointer in fullscreen")


def tiles_in_box(p, game, shot, c, r):
    """How many cells of the 3 x 3 box around cell c, r show a whole block tile (the arrow left
    out): the piece in hand once it has faded in. The piece follows the pointer pixel by pixel,
    so it may stand as far aside as the arrow does (see FullscreenPlayer.cursor_at)."""
    cx, cy, cw, ch = p.cursor.box(*p.pointer, margin=0)
    best = 0
    for dy in (0, -1, 1):
        for dx in (0, -1, 1):
            left, top = cell_origin(c - 1, r - 1)
            count = 0
            for i in range(9):
                x, y = left + dx + CELL * (i % 3), top + dy + CELL * (i // 3)
                seen = np.ones((CELL, CELL), dtype=bool)
                seen[max(cy - y, 0):max(cy - y + ch, 0), max(cx - x, 0):max(cx - x + cw, 0)] = False
                cell = shot[y:y + CELL, x:x + CELL]
                count += any(np.array_equal(cell[seen], tile[seen]) for tile in game.tiles)
            best = max(best, count)
    return best


def piece_follows(p, game, spot, previous):
    """The piece in hand shows around the cell the pointer is on, and no longer where it was."""
    p.move(*cell_centre(*spot))

    def probe():
        shot = p.shot()
        if shot is None or tiles_in_box(p, game, shot, *spot) == 0:
            return False
        return previous is None or tiles_in_box(p, game, shot, *previous) == 0

    p.s.wait_until(f"the piece in hand follows the {p.motion} pointer to cell {spot[0]},{spot[1]} in fullscreen",
                   probe, explain=p.keep_shot)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    screens = [tuple(map(int, a.split("x"))) for a in sys.argv[2:]] or SCREENS
    try:
        for i, screen in enumerate(screens):
            run_on(sys.argv[1], screen, switches=i == 0, play=i < 2 or len(screens) == 1)
    except (AssertionError, xsession.StepTimeout) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()
