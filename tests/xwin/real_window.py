#!/usr/bin/python3
"""The built game in a real X server with a window manager, played through xdotool and checked
by screenshots against pictures composed from the committed resources.

usage: real_window.py path/to/super-shake-stack
Set XWIN_KEEP=1 to keep the run's folder (logs, the screenshot of a failed check).
"""
import os

import numpy as np

import pictures as pic
from arcade import OFF_BOARD, ArcadePlayer
import xsession

# Places on the 640 x 480 picture.
NEUTRAL = (630, 12)  # no button answers there
ARCADE = (115, 330)
ARCADE_GLOW = (34, 292, 166, 84)  # where the Arcade button's glow mask lies
OPTIONS = (233, 437)
EXIT = (431, 437)
# The main menu's Options and Exit buttons light up under the pointer.
OPTIONS_BUTTON = (146, 414, 178, 52)
EXIT_BUTTON = (343, 414, 178, 52)

OPTIONS_PANEL = pic.centred(270, 430)
# The options menu's controls, relative to the panel: sliders, toggles, the two buttons, and the
# notes beside Return (the volumes, or why a switch waits), which change with the settings.
OPTIONS_CONTROLS = [(105, 75, 155, 68), (52, 135, 46, 175), (62, 296, 164, 54), (20, 358, 96, 60),
                    (118, 354, 148, 66)]
FULL_SCREEN_TOGGLE = (OPTIONS_PANEL[0] + 76, OPTIONS_PANEL[1] + 158)
DONE = (OPTIONS_PANEL[0] + 67, OPTIONS_PANEL[1] + 388)

MESSAGE_BOX = pic.centred(203, 175)
# In the game: the quit button, and the save question centred over the 12 columns of the board.
QUIT_GAME = (214, 451)
SAVE_BOX = (12 * 12 - 203 // 2 + 278, 240 - 175 // 2)
SAVE_YES = (SAVE_BOX[0] + 55, SAVE_BOX[1] + 175 - 38)
SIXTY_GLOW = (357, 276, 130, 112)  # the 60 Seconds button sparkles under the pointer there
YES = (MESSAGE_BOX[0] + 55, MESSAGE_BOX[1] + 175 - 38)

SETTINGS = ("super-shake-stack", "Software", "byteQuarry", "ShakeStack", "Settings")


class Player:
    """Looks at and pokes the game through the session, in picture coordinates."""

    def __init__(self, session):
        self.s = session
        self.cursor = pic.Cursor()
        self.pointer = None
        self.last_shot = None

    # The picture's place on the screen: the window's inside, or scaled in fullscreen.
    def fullscreen(self):
        rect = self.s.client_rect()
        return rect is not None and (rect[2], rect[3]) == self.s.xlib.screen_size

    def to_screen(self, px, py):
        left, top, width, height = self.s.client_rect()
        if (width, height) == (pic.WIDTH, pic.HEIGHT):
            return left + px, top + py
        scale = min(width / pic.WIDTH, height / pic.HEIGHT)
        ox, oy = (width - pic.WIDTH * scale) / 2, (height - pic.HEIGHT * scale) / 2
        return left + int(ox + (px + 0.5) * scale), top + int(oy + (py + 0.5) * scale)

    def shot(self):
        self.s.check_game_alive()
        pixels, rect = self.s.grab_client()
        self.last_shot = pixels
        if pixels is None or (rect[2], rect[3]) != (pic.WIDTH, pic.HEIGHT):
            return None
        return pixels

    def move(self, px, py, wait_cursor=True):
        """Puts the pointer on a picture point; windowed, waits until the game draws its arrow
        there, which shows that the game has taken the move."""
        self.pointer = (px, py)
        if not wait_cursor:
            self.s.move_to(*self.to_screen(px, py))
            return
        # The window may still be settling after a display switch when the pointer goes, so
        # every look that misses the arrow puts the pointer there again from where the window is now.
        def probe():
            if self.cursor_at(self.shot(), px, py):
                return True
            sx, sy = self.to_screen(px, py)
            # A step aside first: a pointer already in place reports no motion.
            self.s.move_to(sx + 1, sy)
            self.s.move_to(sx, sy)
            return False

        self.s.wait_until(f"the game's arrow follows the pointer to {px},{py}", probe, explain=self.keep_shot)

    def cursor_at(self, shot, px, py):
        return shot is not None and self.cursor.drawn_at(shot, px, py)

    def click_at(self, px, py, wait_cursor=True):
        self.move(px, py, wait_cursor)
        self.s.click()

    def without_cursor(self, mask):
        if self.pointer is None:
            return mask
        return pic.cut(mask, *self.cursor.box(*self.pointer))

    def keep_shot(self):
        if self.last_shot is None:
            return "no picture of the window"
        return "screenshot " + self.s.save_png(self.last_shot, "failed.png")

    def wait_picture(self, what, expected, mask, timeout=30):
        """Waits until the window shows the expected picture on the mask (the arrow left out)."""
        mask = self.without_cursor(mask)
        self.s.wait_until(what, lambda: pic.matches(self.shot(), expected, mask), timeout,
                          explain=lambda: pic.describe(self.last_shot, expected, mask) + "; " + self.keep_shot())

    def wait_fullscreen_picture(self, what, expected, mask, timeout=30):
        state = {"why": "the window never covered the screen"}

        def probe():
            self.s.check_game_alive()
            if not self.fullscreen():
                return False
            screen = self.s.grab_screen()
            self.last_shot = screen
            state["why"] = pic.scaled_matches(screen, expected, mask)
            return state["why"] is None

        self.s.wait_until(what, probe, timeout, explain=lambda: f"{state['why']}; {self.keep_shot()}")

    def settings_byte(self, offset):
        path = os.path.join(self.s.env["XDG_CONFIG_HOME"], *SETTINGS)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return None
        return data[offset] if len(data) == 36 else None


def options_picture(title):
    colour, alpha = pic.load("popup.jpg"), pic.load_alpha("popupa.gif")
    picture = pic.blend(title, colour, alpha, *OPTIONS_PANEL)
    mask = pic.full_mask()
    for x, y, w, h in OPTIONS_CONTROLS:
        mask = pic.cut(mask, OPTIONS_PANEL[0] + x, OPTIONS_PANEL[1] + y, w, h)
    return picture, mask


def quit_saving(p, title):
    """Quits the game with Yes to the save question over the board; the title comes back and the
    Arcade save is on disk."""
    everything = pic.full_mask()
    save_box = pic.blend(title, pic.load("genbox.gif"), np.full((175, 203), 255), *SAVE_BOX)
    save_mask = ~pic.cut(everything, *SAVE_BOX, 203, 175)
    for y, h in ((8, 36), (52, 58), (112, 50)):
        save_mask = pic.cut(save_mask, SAVE_BOX[0], SAVE_BOX[1] + y, 203, h)
    p.click_at(*QUIT_GAME)
    p.wait_picture("the save question is shown", save_box, save_mask)
    p.click_at(*SAVE_YES)
    p.wait_picture("the title comes back", title, pic.cut(everything, *SIXTY_GLOW))
    saved = os.path.join(p.s.env["XDG_DATA_HOME"], "super-shake-stack", "tdnd_data.dat")
    if not os.path.exists(saved):
        raise AssertionError("the Arcade game was not saved")
    p.move(*NEUTRAL)
    p.wait_picture("the title is at rest", title, everything)


def question_box(title, lit_button):
    """A question in the middle of the title, and the mask that leaves out its words, its two
    buttons and the title's button still lit under the pointer."""
    box = pic.blend(title, pic.load("genbox.gif"), np.full((175, 203), 255), *MESSAGE_BOX)
    mask = pic.cut(pic.full_mask(), *lit_button)
    for y, h in ((8, 36), (52, 58), (112, 50)):  # the title, the question, the two buttons
        mask = pic.cut(mask, MESSAGE_BOX[0], MESSAGE_BOX[1] + y, 203, h)
    return box, mask


def region(shot, x, y, w, h):
    return shot[y:y + h, x:x + w].copy()


def run(s):
    p = Player(s)
    title = pic.title()
    everything = pic.full_mask()

    s.start_game()

    # Title: faded in from black, the game's own arrow at the pointer.
    p.move(*NEUTRAL)
    p.wait_picture("the title is shown", title, everything)

    # Main menu: a mode button under the pointer sparkles; away from it the title comes back.
    p.move(*ARCADE)
    button = ~pic.cut(everything, *ARCADE_GLOW)
    sparkles = p.without_cursor(button)
    s.wait_until("the Arcade button sparkles under the pointer",
                 lambda: (d := pic.differences(p.shot(), title, sparkles)) is not None and len(d) > 20,
                 explain=p.keep_shot)
    p.move(*NEUTRAL)
    p.wait_picture("the sparkles die down", title, everything)

    # Options over the title. The pointer stays where it clicked until the click has shown its
    # effect: the game forgets a click when the pointer moves before its next frame.
    options, options_mask = options_picture(title)
    p.click_at(*OPTIONS)
    p.wait_picture("the options panel opens", options, pic.cut(options_mask, *OPTIONS_BUTTON))
    p.move(*NEUTRAL)
    p.wait_picture("the options panel is shown", options, options_mask)
    toggle_area = (FULL_SCREEN_TOGGLE[0] - 16, FULL_SCREEN_TOGGLE[1] - 16, 32, 32)
    windowed_toggle = region(p.shot(), *toggle_area)

    # Full screen: the picture scaled to the screen with its aspect kept, the toggle on.
    p.click_at(*FULL_SCREEN_TOGGLE)
    fullscreen_mask = pic.cut(options_mask, *p.cursor.box(*FULL_SCREEN_TOGGLE, margin=6))
    p.wait_fullscreen_picture("the options are shown full screen", options, fullscreen_mask)
    s.wait_until("fullscreen is saved in the settings", lambda: p.settings_byte(1) == 0)

    # And back: the window at 640 x 480 again, the toggle off as before.
    p.click_at(*FULL_SCREEN_TOGGLE, wait_cursor=False)
    s.wait_until("the window is back at 640 x 480", lambda: p.shot() is not None,
                 explain=lambda: f"it is {s.client_rect()}")
    s.wait_window_settled()
    p.move(*NEUTRAL)
    p.wait_picture("the options are shown in the window again", options, options_mask)
    s.wait_until("the full-screen toggle shows off again",
                 lambda: np.array_equal(region(p.shot(), *toggle_area), windowed_toggle), explain=p.keep_shot)
    s.wait_until("windowed is saved in the settings", lambda: p.settings_byte(1) == 1)

    # Return: the panel fades out to the title.
    p.click_at(*DONE)
    p.wait_picture("the options close", title, pic.cut(everything, *OPTIONS_BUTTON))
    p.move(*NEUTRAL)
    p.wait_picture("the title is back", title, everything)

    # Pause: another window takes the focus; the game darkens its picture and waits.
    left, top, width, height = s.client_rect()
    sw, sh = s.xlib.screen_size
    s.start_other_window("elsewhere", min(left + width + 20, sw - 120), min(top + height + 20, sh - 60))
    s.wait_until("the other window has the focus", lambda: not s.focused())
    paused = pic.darkened(title)
    above_text = pic.cut(everything, 0, 300, pic.WIDTH, 180)
    p.wait_picture("the pause overlay is shown", paused, above_text)
    s.stop("other")
    s.wait_until("the game has the focus again", s.focused)
    # Frames run again, the game still paused until a click.
    p.move(320, 150)
    p.wait_picture("the game stays paused with the focus back", paused, above_text)
    s.click()
    p.wait_picture("a click resumes the game", title, everything)

    # Arcade: the cards, then pieces read off the screen, turned and put down until a row clears.
    game = ArcadePlayer(p)
    game.start(ARCADE)
    game.play_until_clear()
    # Quit, keeping the game for later, and continue it: the board comes back as it was. The
    # countdown runs in play, so the board is taken just after a rise; on a slow machine the
    # stack may still rise before it is compared, so its blocks may come back a row higher.
    board = game.board_after_rise()
    quit_saving(p, title)
    p.click_at(*ARCADE)
    p.wait_picture("the continue question is shown", *question_box(title, ARCADE_GLOW))
    p.click_at(*YES)
    p.move(*OFF_BOARD)

    def board_back():
        shot = p.shot()
        return shot is not None and game.blocks_back(board, game.board_pixels(shot))

    def board_differences():
        if p.last_shot is None:
            return p.keep_shot()
        differ = (game.board_pixels(p.last_shot) != board).any(axis=2)
        return f"{np.count_nonzero(differ)} of the board's pixels differ; {p.keep_shot()}"

    s.wait_until("the saved board is back", board_back, explain=board_differences)
    quit_saving(p, title)

    # Quit: Exit asks, Yes ends the program in order.
    p.click_at(*EXIT)
    p.wait_picture("the quit question is shown", *question_box(title, EXIT_BUTTON))
    p.click_at(*YES)
    status = s.wait_game_exit()
    if status != 0:
        raise AssertionError(f"the game ended with status {status}:\n{s.log('game')}")
    marker = os.path.join(s.env["XDG_DATA_HOME"], "super-shake-stack", "ss.dat")
    if os.path.exists(marker):
        raise AssertionError("the crash marker was left behind after a normal exit")


if __name__ == "__main__":
    xsession.main(run, __doc__)
