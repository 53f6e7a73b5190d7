"""An Arcade game played through the real window: the difficulty and instruction cards, then
pieces put down until a row clears.

The pieces cannot be predicted from the seed alone (every frame draws random numbers for sparkles,
and how many frames pass depends on the machine), so the player reads the screen as a person
would: which cells hold blocks, and the shape of the piece in hand.
"""
import time

import numpy as np

import pictures as pic
from xsession import StepTimeout

COLUMNS, ROWS = 12, 20
CELL = 24
BOARD_X = 278
OFF_BOARD = (600, 120)  # over the side panel: the piece in hand is not drawn there

CARD = (COLUMNS * 12 - 101 + BOARD_X, 239 - 87)  # the difficulty card's top-left
EASY = (CARD[0] + 104, CARD[1] + 66)
INSTRUCTIONS_SIZE = (270, 336)
INSTRUCTIONS = (COLUMNS * 12 - INSTRUCTIONS_SIZE[0] // 2 + BOARD_X, 240 - INSTRUCTIONS_SIZE[1] // 2)

SCORE_AREA = (16, 194, 127, 31)
LINES_LEFT_AREA = (70, 300, 75, 40)

# Quarter turn clockwise: the outer ring of the 3 x 3 grid moves two steps around.
RING = (0, 1, 2, 5, 8, 7, 6, 3)


def cell_origin(c, r):
    return BOARD_X + CELL * c, CELL * r - 1


def cell_centre(c, r):
    x, y = cell_origin(c, r)
    return x + CELL // 2, y + CELL // 2


def rotate(grid):
    out = list(grid)
    for i, src in enumerate(RING):
        out[RING[(i + 2) % 8]] = grid[src]
    return tuple(out)


def blocks(grid, c, r):
    return [(c + i % 3 - 1, r + i // 3 - 1) for i in range(9) if grid[i]]


def fits(board, grid, c, r):
    for x, y in blocks(grid, c, r):
        if not (0 <= x < COLUMNS and 1 <= y < ROWS) or board[y][x]:
            return False
    return True


def best_move(board, grid):
    """The turn and anchor cell that leave some row fullest, lowest on the board first; the
    danger rows near the top only when nothing else fits."""
    best = None
    shape = grid
    for turns in range(4):
        for r in range(1, ROWS):
            for c in range(COLUMNS):
                if not fits(board, shape, c, r):
                    continue
                cells = blocks(shape, c, r)
                rows = {y for _, y in cells}
                fullest = max(sum(board[y]) + sum(1 for _, by in cells if by == y) for y in rows)
                score = (min(rows) > 3, fullest, max(rows), -turns)
                if best is None or score > best[0]:
                    best = (score, turns, c, r)
        shape = rotate(shape)
    return None if best is None else best[1:]


def area(shot, x, y, w, h):
    return shot[y:y + h, x:x + w]


class ArcadePlayer:
    def __init__(self, player):
        self.p = player
        self.s = player.s
        tiles = pic.load("tiles.jpg")
        self.tiles = [tiles[:, CELL * i:CELL * (i + 1)] for i in range(tiles.shape[1] // CELL)]
        self.empty = None
        self.placements = 0
        self.rotations = 0

    # --- the cards ---------------------------------------------------------------------------

    def start(self, arcade_button):
        p = self.p
        card = pic.blend(np.zeros((pic.HEIGHT, pic.WIDTH, 3), np.int32), pic.load("difficulty.jpg"),
                         np.full((175, 203), 255), *CARD)
        mask = ~pic.cut(pic.full_mask(), CARD[0], CARD[1], 203, 175)
        for top in (50, 91, 132):  # the buttons brighten under the pointer
            mask = pic.cut(mask, CARD[0] + 55, CARD[1] + top - 2, 100, 38)
        # After each click the pointer stays until its effect shows: the game forgets a click
        # when the pointer moves before its next frame.
        p.click_at(*arcade_button)
        p.wait_picture("the difficulty card is shown", card, mask)
        p.click_at(*EASY)

        inst = pic.blend(card, pic.load("arcadeinst.gif"), np.full(INSTRUCTIONS_SIZE[::-1], 255), *INSTRUCTIONS)
        mask = ~pic.cut(pic.full_mask(), *INSTRUCTIONS, *INSTRUCTIONS_SIZE)
        # The first moment of play puts the pointer on the board's centre.
        centre = (COLUMNS * 12 + BOARD_X, 240)
        p.wait_picture("the instruction card is shown", inst, pic.cut(mask, *p.cursor.box(*centre)))
        self.s.wait_until("the pointer is put on the board's centre",
                          lambda: p.cursor_at(p.shot(), *centre), explain=p.keep_shot)
        p.pointer = centre
        p.click_at(*p.pointer)
        self.s.wait_until("the instruction card is gone",
                          lambda: not pic.matches(p.shot(), inst, p.without_cursor(mask)),
                          explain=p.keep_shot)
        p.move(*OFF_BOARD)
        # The board is empty now: keep its look to tell blocks from empty cells later.
        self.empty = self.calm_board()

    # --- reading the screen ------------------------------------------------------------------

    def board_pixels(self, shot):
        x, y = cell_origin(0, 1)
        return area(shot, x, y, COLUMNS * CELL, (ROWS - 1) * CELL).astype(np.int32)

    def calm_board(self, still=0.3):
        """The board's pixels once they have stayed the same for a while (nothing falling,
        crumbling, flashing or trembling)."""
        state = {"pixels": None, "since": 0.0}

        def probe():
            shot = self.p.shot()
            if shot is None:
                return None
            pixels, now = self.board_pixels(shot), time.monotonic()
            if state["pixels"] is None or not np.array_equal(state["pixels"], pixels):
                state["pixels"], state["since"] = pixels, now
                return None
            return (pixels,) if now - state["since"] >= still else None

        return self.s.wait_until("the board comes to rest", probe, explain=self.p.keep_shot)[0]

    def board_after_rise(self):
        """The board at rest just after the stack has risen a row: the countdown to the next rise
        is then at its longest, and no tremble is due for many seconds."""
        calm = self.calm_board()
        self.s.wait_until("the stack trembles and rises", lambda: (shot := self.p.shot()) is not None
                          and not np.array_equal(self.board_pixels(shot), calm), timeout=60,
                          explain=self.p.keep_shot)
        return self.calm_board()

    def occupancy(self):
        """Which cells hold a block: their inside differs clearly from the empty board's."""
        pixels = self.calm_board()
        board = [[False] * COLUMNS for _ in range(ROWS)]
        for r in range(1, ROWS):
            for c in range(COLUMNS):
                y, x = (r - 1) * CELL + 4, c * CELL + 4
                inside = np.abs(pixels[y:y + 16, x:x + 16] - self.empty[y:y + 16, x:x + 16])
                board[r][c] = bool(inside.mean() > 24)
        return board

    def blocks_back(self, saved, pixels, max_rises=2):
        """Whether every block of a saved board is in the board's pixels, each exactly as it was,
        the whole stack moved up by as many rows as it may have risen since (the backdrop behind
        the empty cells stays where it is, so only the blocks are compared)."""
        cells = []
        for r in range(1, ROWS):
            for c in range(COLUMNS):
                y, x = (r - 1) * CELL, c * CELL
                inside = np.abs(saved[y + 4:y + 20, x + 4:x + 20] - self.empty[y + 4:y + 20, x + 4:x + 20])
                if inside.mean() > 24:
                    cells.append((y, x))
        for rise in range(max_rises + 1):
            dy = rise * CELL
            if all(y - dy >= 0 and np.array_equal(saved[y:y + CELL, x:x + CELL], pixels[y - dy:y - dy + CELL, x:x + CELL])
                   for y, x in cells):
                return True
        return False

    def piece_in_hand(self, c, r):
        """The 3 x 3 grid of the piece held over cell c, r (all nine cells empty), read once the
        piece has faded in fully: its blocks are then exact tiles."""
        self.p.move(*cell_centre(c, r))
        left, top = cell_origin(c - 1, r - 1)
        # The game's arrow lies over part of the box; those pixels say nothing.
        seen = np.ones((3 * CELL, 3 * CELL), dtype=bool)
        cx, cy, cw, ch = self.p.cursor.box(*self.p.pointer, margin=0)
        seen[max(cy - top, 0):cy - top + ch, max(cx - left, 0):cx - left + cw] = False
        ex, ey = left - BOARD_X, top - cell_origin(0, 1)[1]
        empty = self.empty[ey:ey + 3 * CELL, ex:ex + 3 * CELL]

        def probe():
            shot = self.p.shot()
            if shot is None:
                return None
            box = area(shot, left, top, 3 * CELL, 3 * CELL)
            grid = []
            for i in range(9):
                y, x = CELL * (i // 3), CELL * (i % 3)
                cell, mask = box[y:y + CELL, x:x + CELL], seen[y:y + CELL, x:x + CELL]
                if any(np.array_equal(cell[mask], tile[mask]) for tile in self.tiles):
                    grid.append(1)
                elif np.array_equal(cell[mask], empty[y:y + CELL, x:x + CELL][mask]):
                    grid.append(0)
                else:
                    return None  # still fading in, or tinted
            return tuple(grid) if any(grid) else None

        return self.s.wait_until(f"the piece in hand shows over cell {c},{r}", probe, explain=self.p.keep_shot)

    def free_spot(self, board):
        """A cell whose 3 x 3 neighbourhood is empty, high on the board."""
        for r in range(3, ROWS - 1):
            for c in (5, 2, 8):
                if not any(board[y][x] for x, y in blocks((1,) * 9, c, r)):
                    return c, r
        return None

    # --- playing -----------------------------------------------------------------------------

    def turn(self, spot, grid, with_space):
        if with_space:
            self.s.key("space")
        else:
            self.s.xdotool("click", 3)
        self.rotations += 1
        want = rotate(grid)
        self.s.wait_until("the piece in hand turns", lambda: self.piece_in_hand(*spot) == want,
                          explain=self.p.keep_shot)
        return want

    def play_until_clear(self, max_placements=40):
        """Puts pieces down until a row clears; returns the number of placements."""
        p, s = self.p, self.s
        lines_left = area(self.calm_shot(), *LINES_LEFT_AREA).copy()
        for _ in range(max_placements):
            p.move(*OFF_BOARD)
            board = self.occupancy()
            spot = self.free_spot(board)
            if spot is None:
                raise AssertionError("the board filled up without a clear")
            grid = self.piece_in_hand(*spot)
            if self.rotations == 0:
                # Turn once by the space bar before anything else, as a check of the key.
                grid = self.turn(spot, grid, with_space=True)
            move = best_move(board, grid)
            if move is None:
                raise AssertionError(f"no place for the piece {grid}")
            turns, c, r = move
            for _ in range(turns):
                grid = self.turn(spot, grid, with_space=False)
            score = area(p.shot(), *SCORE_AREA).copy()
            p.move(*cell_centre(c, r))
            s.click()
            # The score counts up when the piece went down. A click can be refused while the
            # stack rises; then the next round reads the board again.
            try:
                s.wait_until("the placement scores", lambda: not np.array_equal(
                    area(p.shot(), *SCORE_AREA), score), timeout=5)
            except StepTimeout:
                continue
            self.placements += 1
            p.move(*OFF_BOARD)
            shot = self.calm_shot()
            if not np.array_equal(area(shot, *LINES_LEFT_AREA), lines_left):
                return self.placements
        raise AssertionError(f"no row cleared after {max_placements} placements")

    def calm_shot(self):
        self.calm_board()
        return self.p.shot()
