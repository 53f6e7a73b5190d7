#!/usr/bin/python3
"""Boxes and panels laid over a game in progress, in a real window and then in fullscreen (F11):
the focus-loss pause, the P pause, the rotation and bomb hints, "Save Game?" by the button and by Esc,
the options and the game-over panel after Quit -> No. Under each, the side panel's numbers, every
block of the board around the box and the seismograph above it are as the player saw them just
before (darkened where the pause darkens the screen).

A tall stack comes from the game's own saved games: each mode is played to its first move and
saved, then the file is given a tall stack, a score, a rise far away (so the board stands still
and the picture before can be compared with the picture under each box) and, for the hints, the
counts that bring them; then it is continued. The blocks that move frame by frame (trembling
before a rise, rattling, rising) are checked under every overlay by the headless suite, where the
frames are counted.

usage: overlays.py path/to/super-shake-stack
Set XWIN_KEEP=1 to keep the run's folder (logs, screenshots of every overlay).
"""
import os
import struct
import time

import numpy as np

import pictures as pic
from arcade import ArcadePlayer
from real_window import NEUTRAL, Player, question_box
import xsession

ARCADE, BOMBS = (115, 330), (270, 330)
ARCADE_GLOW = (34, 292, 166, 84)
BOMBS_GLOW = (211, 277, 130, 112)
# The buttons under the answers of the questions glow on the title that comes back.
OTHER_GLOWS = [(357, 276, 130, 112), (494, 272, 146, 120)]
YES_MIDDLE = (pic.WIDTH // 2 - 203 // 2 + 55, 240 - 175 // 2 + 175 - 38)
# Left of the board.
PAUSE_BUTTON, OPTIONS_BUTTON, QUIT_BUTTON = (45, 400), (140, 400), (214, 451)
# Over the right-hand panel: no button, no board, no number.
ASIDE = (620, 470)
# The side panel's numbers: score, level, lines.
NUMBERS = [(16, 194, 127, 31), (26, 247, 117, 30), (34, 299, 109, 30)]
BOARD_X, CELL, ROWS = 278, 24, 20
# Rows of the stack written into the saves; the rows above stay free for a piece.
STACK_TOP = 8
# A block in a cell is the same block when its inside differs this little on average (a trembling
# block stands a pixel off); an empty cell where a block was differs by far more.
SAME_CELL = 30.0
RISE_SECONDS = 900.0
# The rise countdown's full length, after the particle pool: see patch_save.
RISE_FULL_AT = 56 + 4 + 2048 * 106 + 75
# The seismograph's strip above the board. With the rise far off its needle stands still and its
# trace grows along one row only, which is left out of the comparison.
STRIP_HEIGHT, TRACE_ROW = 22, 9
# "PAUSED" and "Click to continue!" at the foot of the screen, over the board's lower left.
PAUSE_TEXT = (240, 420, 160, 60)


def box_over_board(columns):
    return (columns * 12 - 203 // 2 + BOARD_X, 240 - 175 // 2, 203, 175)


# --- the saved games ---------------------------------------------------------------------------
# The file's fields are read and written in a fixed order; these offsets follow from it, and the
# checks below make sure the file still has the expected shape before anything is changed.

def patch_save(data, columns, pieces_placed=None, bomb_next=False):
    b = bytearray(data)
    n = ROWS * columns
    tail = 139 * n + columns + 280  # from the first glint to the end of the file
    cells_at = len(b) - tail - 4 * n
    i32 = lambda at: struct.unpack_from("<i", b, at)[0]
    if i32(0) != columns or i32(cells_at - 8) != n or i32(cells_at - 4) != CELL * columns \
            or i32(len(b) - 169) != columns or i32(len(b) - 157) != 1 \
            or struct.unpack_from("<f", b, RISE_FULL_AT) != struct.unpack_from("<f", b, 12):
        raise AssertionError("the saved game does not have the layout this test knows")
    for r in range(STACK_TOP, ROWS):
        for c in range(columns):
            struct.pack_into("<i", b, cells_at + 4 * (r * columns + c), -1 if (r + c) % 4 == 0 else (r + c) % 5)
    for at in (12, 16, RISE_FULL_AT):  # the rise's interval, countdown and full countdown
        struct.pack_into("<f", b, at, RISE_SECONDS)
    struct.pack_into("<f", b, len(b) - 165, 4321.0)  # the score
    if pieces_placed is not None:
        struct.pack_into("<i", b, len(b) - 137, pieces_placed)
    if bomb_next:
        struct.pack_into("<i", b, 52, 0)  # the bomb countdown
        b[len(b) - 147] = 1  # the bomb shows in the next box
    return bytes(b)


class Overlays:
    def __init__(self, s):
        self.s = s
        self.p = Player(s)
        self.title = pic.title()
        self.main = pic.load("main.jpg")
        self.genbox = pic.load("genbox.gif")
        self.popup = pic.load("popup.jpg")
        self.popup_solid = pic.load_alpha("popupa.gif") == 255
        self.saves = {}
        self.looked = []
        self.last_click = None
        self.fade = []

    # --- looking ---------------------------------------------------------------------------

    def view(self):
        """The 640 x 480 picture as the player sees it: the window's inside, or the screen's
        scaled picture sampled back at each picture pixel in fullscreen."""
        if not self.p.fullscreen():
            shot = self.p.shot()
            return None if shot is None else shot.astype(np.int32)
        screen = self.s.grab_screen()
        self.p.last_shot = screen
        sh, sw = screen.shape[:2]
        scale = min(sw / pic.WIDTH, sh / pic.HEIGHT)
        ox, oy = (sw - pic.WIDTH * scale) / 2, (sh - pic.HEIGHT * scale) / 2
        xs = np.minimum((ox + (np.arange(pic.WIDTH) + 0.5) * scale).astype(int), sw - 1)
        ys = np.minimum((oy + (np.arange(pic.HEIGHT) + 0.5) * scale).astype(int), sh - 1)
        return screen[ys][:, xs].astype(np.int32)

    def close_to(self, shot, expected, x, y, w, h, solid=None, limit=3.0):
        if shot is None:
            return False
        diff = np.abs(shot[y:y + h, x:x + w].astype(np.int32) - expected).mean(axis=2)
        return float(diff[solid].mean() if solid is not None else diff.mean()) < limit

    def in_play(self, shot):
        """The game's screen: the left panel's top as the picture has it."""
        return self.close_to(shot, self.main[5:120, 5:260], 5, 5, 255, 115)

    def keep(self, shot, name):
        path = self.s.save_png(shot.astype(np.uint8), name)
        self.looked.append(path)

    # --- poking ----------------------------------------------------------------------------

    def click(self, px, py):
        """Clicks at a picture point; in fullscreen the pointer is not followed, only clicked."""
        self.last_click = (px, py)
        if self.p.fullscreen():
            sx, sy = self.p.to_screen(px, py)
            self.s.move_to(sx, sy)
            self.s.click()
        else:
            self.p.click_at(px, py)

    def aside(self):
        if not self.p.fullscreen():
            self.p.move(*ASIDE)
            self.last_click = None

    def wait_title(self):
        mask = pic.full_mask()
        for glow in [ARCADE_GLOW, BOMBS_GLOW, *OTHER_GLOWS]:
            mask = pic.cut(mask, *glow)
        if self.last_click is not None:
            mask = pic.cut(mask, *self.p.cursor.box(*self.last_click, margin=6))
        self.wait_picture("the title is shown", self.title, mask)

    def wait_picture(self, what, expected, mask):
        if self.p.fullscreen():
            self.p.wait_fullscreen_picture(what, expected, mask)
        else:
            self.p.wait_picture(what, expected, mask)

    # --- the games -------------------------------------------------------------------------

    def first_move_saved(self, button, columns, save_name, instructions):
        """A mode started from the title for the first time, its cards answered, saved at once."""
        x, y, _, _ = box_over_board(columns)
        card = (x, y - 1)  # the card stands a row higher than the boxes
        self.click(*button)
        self.s.wait_until("the difficulty card is shown", lambda: self.close_to(
            self.view(), pic.load("difficulty.jpg")[:40], card[0], card[1], 203, 40), explain=self.p.keep_shot)
        self.click(card[0] + 104, card[1] + 66)
        inst = pic.load(instructions)
        ih, iw = inst.shape[:2]
        ix, iy = columns * 12 - iw // 2 + BOARD_X, 240 - ih // 2
        self.s.wait_until("the instruction card is shown", lambda: self.close_to(
            self.view(), inst[:, :60], ix, iy, 60, ih, limit=4.0), explain=self.p.keep_shot)
        self.s.wait_until("the instruction card goes", lambda: self.click(ix + iw // 2, iy + ih // 2) or not self.close_to(
            self.view(), inst[:, :60], ix, iy, 60, ih, limit=4.0), explain=self.p.keep_shot)
        self.quit_saving(columns)
        path = self.save_path(save_name)
        with open(path, "rb") as f:
            self.saves[save_name] = f.read()

    def save_path(self, name):
        return os.path.join(self.s.env["XDG_DATA_HOME"], "super-shake-stack", name)

    def quit_saving(self, columns):
        box = box_over_board(columns)
        shown = lambda: self.close_to(self.view(), self.genbox[2:10, 4:199], box[0] + 4, box[1] + 2, 195, 8)
        # A click while a panel is still fading out is not play's: the button is clicked again.
        end = time.monotonic() + 60
        while True:
            self.click(*QUIT_BUTTON)
            try:
                self.s.wait_until("the save question is shown", shown, timeout=3)
                break
            except xsession.StepTimeout:
                if time.monotonic() > end:
                    raise AssertionError(f"the quit button brings no save question; {self.p.keep_shot()}")
        self.click(box[0] + 55, box[1] + 137)
        self.wait_title()

    def continue_game(self, button, glow, save_name, data):
        """Continues the saved game; the pictures of its opening fade are kept in `self.fade`."""
        with open(self.save_path(save_name), "wb") as f:
            f.write(data)
        self.click(*button)
        self.wait_picture("the continue question is shown", *question_box(self.title, glow))
        self.fade = [self.view()]
        self.click(*YES_MIDDLE)

        def probe():
            shot = self.view()
            self.fade.append(shot)
            return self.in_play(shot)

        self.s.wait_until("the continued game is on screen", probe, explain=self.p.keep_shot)
        self.aside()

    def board_faded_with_panel(self, end, columns):
        """Each picture of the opening fade shows the board's blocks as far faded in as the side
        panel: a continued game's stack fades in with the rest, it does not pop in at the end."""
        start = self.fade[0]

        def progress(shot, x, y, w, h):
            a, b, now = (p[y:y + h, x:x + w].astype(np.float64) for p in (start, end, shot))
            moving = np.abs(b - a) > 40
            return float(((now - a)[moving] / (b - a)[moving]).mean()) if moving.any() else 1.0

        # Below the question box, which stood over the middle of the board.
        board = (BOARD_X, 335, CELL * columns, 140)
        seen = [(progress(shot, 5, 5, 255, 115), progress(shot, *board)) for shot in self.fade[1:] if shot is not None]
        # Both sides of the fade are the same blend, so the two move together; a picture caught
        # while the fade is under way shows whether the board keeps up.
        lagging = [(round(p, 2), round(b, 2)) for p, b in seen if 0.1 <= p <= 0.95 and b < p - 0.08]
        if lagging:
            raise AssertionError(f"the board lags the opening fade (panel, board): {lagging}")
        print(f"opening fade (panel, board): {[(round(p, 2), round(b, 2)) for p, b in seen]}")

    # --- the checks ------------------------------------------------------------------------

    def cells_as_before(self, before, now, columns, covered, darkened):
        """Every cell outside the covered boxes shows what it showed before (the stack may have
        risen a row in between)."""
        reference = pic.darkened(before) if darkened else before

        def inside(x, y):
            return reference[y + 4:y + 20, x + 4:x + 20], now[y + 4:y + 20, x + 4:x + 20]

        worst = None
        for rise in (0, 1):
            bad = []
            for r in range(1 + rise, ROWS):
                for c in range(columns):
                    x, y = BOARD_X + CELL * c, CELL * r - 1
                    if any(x < bx + bw and bx < x + CELL and y < by + bh and by < y + CELL
                           for bx, by, bw, bh in covered):
                        continue
                    was = reference[y + 4:y + 20, x + 4:x + 20]
                    is_ = now[y - CELL * rise + 4:y - CELL * rise + 20, x + 4:x + 20]
                    if np.abs(was - is_).mean() > SAME_CELL:
                        bad.append((c, r))
            if not bad:
                return None
            worst = worst if worst is not None and len(worst) <= len(bad) else bad
        return f"{len(worst)} cells differ from before, first {worst[:4]}"

    def strip_as_before(self, before, now, columns, darkened):
        """The seismograph stands as it stood: a box over the game stops it, never blanks it."""
        reference = pic.darkened(before) if darkened else before
        rows = [y for y in range(STRIP_HEIGHT) if y != TRACE_ROW]
        span = slice(BOARD_X, BOARD_X + CELL * columns)
        differing = np.abs(reference[rows, span] - now[rows, span]).max(axis=2) > 40
        bad = int(differing.sum())
        return None if bad <= 4 else f"{bad} pixels of the seismograph strip differ from before"

    def check(self, name, before, raise_it, up, columns, box=None, darkened=False, changed=None):
        """Raises an overlay, waits until it is fully up and checks what lies around it: the box
        and the cells the player `changed` on the way are left out."""
        raise_it()
        covered = [a for a in (box, changed, PAUSE_TEXT if darkened else None) if a]
        if self.last_click is not None:
            covered.append(self.p.cursor.box(*self.last_click, margin=8))
        state = {"why": "not up"}

        def probe():
            now = self.view()
            if now is None or not up(now):
                state["why"] = "the overlay is not fully up"
                return False
            for x, y, w, h in NUMBERS:
                was = before[y:y + h, x:x + w]
                want = pic.darkened(was) if darkened else was
                if not np.array_equal(now[y:y + h, x:x + w], want):
                    state["why"] = f"the side-panel number at {x},{y} is not as it was"
                    return False
            why = self.cells_as_before(before, now, columns, covered, darkened) or \
                self.strip_as_before(before, now, columns, darkened)
            state["why"] = why
            if why is None:
                self.keep(now, f"{'fullscreen' if self.p.fullscreen() else 'window'}-{name}.png")
            return why is None

        self.s.wait_until(f"{name}: the numbers and the board are there", probe, timeout=20,
                          explain=lambda: f"{state['why']}; {self.p.keep_shot()}")

    def panel_up(self, columns):
        box = box_over_board(columns)
        return lambda now: self.close_to(now, self.genbox[2:10, 4:199], box[0] + 4, box[1] + 2, 195, 8)

    def options_up(self, now):
        x, y = pic.centred(270, 430)
        return self.close_to(now, self.popup[:60], x, y, 270, 60, solid=self.popup_solid[:60])

    def paused_up(self, now):
        return self.close_to(now, pic.darkened(self.main[5:120, 5:260]), 5, 5, 255, 115)

    def calm_before(self):
        """The picture just before an overlay, the pointer aside once the last click has shown
        its effect (the game forgets a click when the pointer moves before its next frame)."""
        self.s.wait_until("the game is on screen", lambda: self.in_play(self.view()), explain=self.p.keep_shot)
        self.aside()
        # Still for a while: no block sparkling, no number counting.
        state = {"view": None, "since": 0.0}

        def probe():
            v, now = self.view(), time.monotonic()
            if v is None or not self.in_play(v):
                return None
            # The board and the numbers; the seismograph above the board may swing and a bomb in
            # the next box pulses.
            def looked(picture):
                return [picture[23:, BOARD_X:570]] + [picture[y:y + h, x:x + w] for x, y, w, h in NUMBERS]

            if state["view"] is None or not all(np.array_equal(a, b) for a, b in zip(looked(state["view"]), looked(v))):
                state["view"], state["since"] = v, now
                return None
            return (v,) if now - state["since"] >= 0.3 else None

        return self.s.wait_until("the game is on screen and still", probe, explain=self.p.keep_shot)[0]

    # --- one pass: every overlay over an Arcade game, and the bomb hint over Bombs Away ----

    def arcade_overlays(self):
        columns = 12
        tall = patch_save(self.saves["tdnd_data.dat"], columns, pieces_placed=5)

        # The save question over the stack; No ends the game and the game-over panel stands
        # over the board as it was.
        self.continue_game(ARCADE, ARCADE_GLOW, "tdnd_data.dat", tall)
        before = self.calm_before()
        self.board_faded_with_panel(before, columns)
        box = box_over_board(columns)
        self.check("save-question", before, lambda: self.click(*QUIT_BUTTON), self.panel_up(columns), columns, box)
        # The game-over panel has no buttons where the question had its Yes.
        self.check("game-over-after-no", before, lambda: self.click(box[0] + 148, box[1] + 137),
                   lambda now: self.panel_up(columns)(now) and self.close_to(
                       now, self.genbox[125:150, 22:88], box[0] + 22, box[1] + 125, 66, 25),
                   columns, box)
        self.click(*NEUTRAL)
        # A place in the table: the name entry, which Enter ends.
        self.s.wait_until("the high-score table or the title comes", lambda: not self.in_play(self.view()),
                          explain=self.p.keep_shot)
        self.s.key("Return")
        self.wait_title()

        # Again, for the boxes that go back to play.
        self.continue_game(ARCADE, ARCADE_GLOW, "tdnd_data.dat", tall)
        before = self.calm_before()

        def lose_focus():
            left, top, width, height = self.s.client_rect()
            sw, sh = self.s.xlib.screen_size
            self.s.start_other_window("elsewhere", min(left + width + 20, sw - 120), min(top + height + 20, sh - 60))
            self.s.wait_until("the other window has the focus", lambda: not self.s.focused())

        # In fullscreen the other window opens in the screen's corner, away from what is checked.
        self.check("focus-loss-pause", before, lose_focus, self.paused_up, columns, darkened=True)
        self.s.stop("other")
        self.s.wait_until("the game has the focus again", self.s.focused)
        self.click(*NEUTRAL)
        before = self.calm_before()

        self.check("p-pause", before, lambda: self.s.key("p"), self.paused_up, columns, darkened=True)
        self.click(*NEUTRAL)
        before = self.calm_before()

        self.check("pause-button", before, lambda: self.click(*PAUSE_BUTTON), self.paused_up, columns, darkened=True)
        self.click(*NEUTRAL)
        before = self.calm_before()

        # Esc in play is the Quit button: the save question over the board, which Esc closes.
        self.check("save-question-by-esc", before, lambda: self.s.key("Escape"), self.panel_up(columns), columns,
                   box)
        self.s.key("Escape")
        self.s.wait_until("the question is closed", lambda: not self.panel_up(columns)(self.view()))
        before = self.calm_before()

        self.check("options", before, lambda: self.click(*OPTIONS_BUTTON), self.options_up, columns,
                   (*pic.centred(270, 430), 270, 430))
        self.s.key("Escape")
        self.s.wait_until("the options close", lambda: not self.options_up(self.view()))
        before = self.calm_before()

        # One more piece, high on the board: the rotation hint.
        spot = (BOARD_X + CELL * 6 + 12, CELL * 4 - 1 + 12)
        placed = (BOARD_X + CELL * 4, CELL * 2 - 1, 5 * CELL, 4 * CELL)
        self.check("rotation-hint", before, lambda: self.click(*spot), self.panel_up(columns), columns, box,
                   changed=placed)
        self.click(box[0] + box[2] - 90 + 35, 267 + 22)
        self.s.wait_until("the hint closes", lambda: not self.panel_up(columns)(self.view()))
        self.quit_saving(columns)

    def bomb_hint(self):
        columns = 9
        data = patch_save(self.saves["bomb_data.dat"], columns, bomb_next=True)
        self.continue_game(BOMBS, BOMBS_GLOW, "bomb_data.dat", data)
        before = self.calm_before()
        box = box_over_board(columns)
        spot = (BOARD_X + CELL * 4 + 12, CELL * 4 - 1 + 12)
        self.check("bomb-hint", before, lambda: self.click(*spot), self.panel_up(columns), columns, box,
                   changed=(BOARD_X + CELL * 2, CELL * 2 - 1, 5 * CELL, 4 * CELL))
        self.click(box[0] + box[2] - 90 + 35, 267 + 22)
        self.s.wait_until("the hint closes", lambda: not self.panel_up(columns)(self.view()))
        self.quit_saving(columns)


def run(s):
    o = Overlays(s)
    s.start_game()
    o.p.move(*NEUTRAL)
    o.wait_title()
    # Each mode's first game, its cards seen once and saved at its first move.
    ArcadePlayer(o.p).start(ARCADE)
    o.quit_saving(12)
    with open(o.save_path("tdnd_data.dat"), "rb") as f:
        o.saves["tdnd_data.dat"] = f.read()
    o.p.move(*NEUTRAL)
    o.first_move_saved(BOMBS, 9, "bomb_data.dat", "bombinst.gif")

    o.arcade_overlays()
    o.bomb_hint()

    # The hints come once a run: the same again in a new run, full screen.
    s.key("Escape")
    o.click(*YES_MIDDLE)
    if s.wait_game_exit() != 0:
        raise AssertionError(f"the game did not end cleanly:\n{s.log('game')}")
    s.start_game()
    o.p.move(*NEUTRAL)
    o.wait_title()
    s.key("F11")
    s.wait_until("the game covers the screen", o.p.fullscreen, timeout=30)
    o.last_click = NEUTRAL  # the arrow stays where the pointer was
    o.wait_title()
    o.arcade_overlays()
    o.bomb_hint()
    if os.environ.get("XWIN_KEEP"):
        print("every overlay's picture:\n  " + "\n  ".join(o.looked))


if __name__ == "__main__":
    xsession.main(run, __doc__, screen=(1280, 800), deadline=380.0)
