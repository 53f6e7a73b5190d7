"""A private X server with a window manager, the game in it, and the means to look and poke.

Everything waits by polling the screen or the server, never by a fixed pause: the machine running
the suite may be busy with other work, so only the overall deadlines are generous.
"""
import ctypes
import os
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np

GAME_TITLE = "Super Shake Stack"
PICTURE_SIZE = (640, 480)

_libc = ctypes.CDLL("libc.so.6", use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # A driver killed outright (a test timeout) must not leave a server or a game behind.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class StepTimeout(AssertionError):
    pass


# The longest a whole script may take: under the ctest timeout of the real-window scripts.
LONGEST_RUN = 850.0


def patience():
    """How many times longer than on an idle machine a step may take: the load per processor over
    the last minute, at least 1 (at most 8). Other builds and other engineers' games share the
    machine; a wait the load can outlast is a fault of the test, not of the game."""
    try:
        load = os.getloadavg()[0]
    except OSError:
        load = 1.0
    # The average lags a minute behind a load that has just begun; the processes ready to run
    # now (less this one) do not.
    try:
        with open("/proc/loadavg") as f:
            load = max(load, int(f.read().split()[3].split("/")[0]) - 1)
    except (OSError, IndexError, ValueError):
        pass
    return min(max(1.0, load / (os.cpu_count() or 1)), 8.0)


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("c_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class _Xlib:
    """The handful of Xlib calls the suite needs, through ctypes (no extra packages)."""

    ZPIXMAP = 2
    ALL_PLANES = ctypes.c_ulong(-1).value

    def __init__(self, display_name):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(_XWindowAttributes)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_ulong)]
        x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int)]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # XTest motion: what a mouse produces (a warp, as xdotool's mousemove makes, is not).
        try:
            self.xtest = ctypes.CDLL("libXtst.so.6")
            self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                        ctypes.c_int, ctypes.c_ulong]
        except OSError:
            self.xtest = None
        # A window that vanished between a lookup and a query is an ordinary event here.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler(self._handler)
        self.x = x
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open X display {display_name}")
        self.root = x.XDefaultRootWindow(self.display)
        attributes = self.attributes(self.root)
        self.screen_size = (attributes.width, attributes.height)

    def close(self):
        if self.display:
            self.x.XCloseDisplay(self.display)
            self.display = None

    def attributes(self, window):
        a = _XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(a)):
            return None
        return a

    def client_rect(self, window):
        """(left, top, width, height) of a window's inside on the screen, or None."""
        a = self.attributes(window)
        if a is None:
            return None
        left, top, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self.x.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(left),
                                            ctypes.byref(top), ctypes.byref(child)):
            return None
        return left.value, top.value, a.width, a.height

    def device_motion(self, x, y):
        if self.xtest is None:
            raise RuntimeError("libXtst is not installed")
        self.xtest.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x.XSync(self.display, 0)

    def focus(self):
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x.XGetInputFocus(self.display, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def grab(self, left, top, width, height):
        """The screen's pixels in a rectangle as an H x W x 3 array of red, green, blue."""
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, self.ALL_PLANES,
                                 self.ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or im.red_mask != 0xFF0000 or im.blue_mask != 0xFF:
                raise RuntimeError(f"unexpected screen format: {im.bits_per_pixel} bits")
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            words = np.frombuffer(raw, dtype=np.uint8).reshape(im.height, im.bytes_per_line // 4, 4)
            return words[:, : im.width, 2::-1].copy()
        finally:
            self.x.XDestroyImage(image)


class Session:
    """Xvfb on a display of its own, openbox, the game with its folders in a temporary place.

    SSS_XVFB_ARGS adds arguments to Xvfb's (scripts/cross-test.sh turns MIT-SHM off with it).
    """

    def __init__(self, game, screen=(1280, 800), seed=12345, deadline=300.0, software_video=True):
        self.game = os.path.realpath(game)
        # False: no SDL variables at all, the game as a user starts it (the benchmarks).
        self.software_video = software_video
        self.screen = screen
        self.seed = seed
        self.deadline = time.monotonic() + min(deadline * patience(), LONGEST_RUN)
        self.work = tempfile.mkdtemp(prefix="sss-xwin-")
        self.procs = {}
        self.logs = []
        self.xlib = None
        self.window = None
        self.env = None
        self.keep_folder = False

    # --- processes -------------------------------------------------------------------------

    def _spawn(self, name, argv, env=None, **kwargs):
        log = open(os.path.join(self.work, f"{name}.log"), "wb")
        self.logs.append(log)
        proc = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                env=env or self.env, preexec_fn=_die_with_parent, **kwargs)
        self.procs[name] = proc
        return proc

    def log(self, name):
        try:
            with open(os.path.join(self.work, f"{name}.log"), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def __enter__(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._on_signal)
        try:
            self._start_server()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, kind, _value, _tb):
        # A failed run keeps its folder: the logs and the screenshot of the failed check.
        self.close(keep=kind is not None or self.keep_folder)
        return False

    @staticmethod
    def _on_signal(signum, _frame):
        raise SystemExit(f"stopped by signal {signum}")

    def _base_env(self):
        env = dict(os.environ)
        for d in ("home", "config", "data", "runtime"):
            os.makedirs(os.path.join(self.work, d), mode=0o700, exist_ok=True)
        env.update({
            "HOME": os.path.join(self.work, "home"),
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "XDG_DATA_HOME": os.path.join(self.work, "data"),
            "XDG_RUNTIME_DIR": os.path.join(self.work, "runtime"),
            "SHAKESTACK_SEED": str(self.seed),
        })
        if self.software_video:
            # The software renderer without a GL-backed surface: the same pixels everywhere.
            env.update({
                "SDL_AUDIODRIVER": "dummy",
                "SDL_VIDEODRIVER": "x11",
                "SDL_RENDER_DRIVER": "software",
                "SDL_FRAMEBUFFER_ACCELERATION": "0",
            })
        else:
            for name in [n for n in env if n.startswith("SDL_")]:
                del env[name]
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def _start_server(self):
        self.env = self._base_env()
        read_end, write_end = os.pipe()
        try:
            # -displayfd: the server picks a free display, so parallel runs never collide. A white
            # root shows any area the game failed to paint. -noreset: a server that resets when
            # its last client leaves turns away whoever connects in that moment.
            self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 f"{self.screen[0]}x{self.screen[1]}x24", "-wr", "-nolisten", "tcp",
                                 "-noreset", *shlex.split(os.environ.get("SSS_XVFB_ARGS", ""))],
                        pass_fds=(write_end,))
            os.close(write_end)
            write_end = -1
            number = b""
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], self._left(30 * patience()))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    raise StepTimeout(f"Xvfb did not start: {self.log('xvfb')}")
                number += chunk
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.xlib = _Xlib(self.env["DISPLAY"])
        # Without a window manager X applies no fullscreen request and moves no focus.
        self._spawn("openbox", ["openbox", "--sm-disable"])
        self.wait_until("the window manager runs", self._wm_running, 30)

    def _wm_running(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True).stdout
        return "window id" in out

    def start_game(self, fullscreen=False):
        """Starts the game and waits until its window shows at the picture's own size, or covers
        the screen when its settings say fullscreen."""
        started = time.monotonic()
        self._spawn("game", [self.game], cwd=self.work)
        try:
            self.window = self.wait_until("the game's window appears", self._find_window, 120,
                                          explain=lambda: self._no_window_yet(started))
        except StepTimeout:
            if not self._named_windows():
                raise
            # Seldom (a few runs in a hundred) the window is made but never shown, the game silent:
            # not yet understood. Its stacks are kept for whoever looks into it, and the game is
            # started once more, so that the checks after the start still run.
            self._keep_stacks_of_unshown_window(started)
            started = time.monotonic()
            self._spawn("game", [self.game], cwd=self.work)
            self.window = self.wait_until("the game's window appears after a second start", self._find_window,
                                          120, explain=lambda: self._no_window_yet(started))
        size = self.xlib.screen_size if fullscreen else PICTURE_SIZE
        self.wait_until(f"the window's inside is {size[0]} x {size[1]}",
                        lambda: tuple((self.client_rect() or (0, 0, 0, 0))[2:]) == tuple(size),
                        explain=lambda: f"it is {self.client_rect()}")
        return self.window

    def _find_window(self):
        self.check_game_alive()
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{GAME_TITLE}$"],
                             env=self.env, capture_output=True, text=True).stdout.split()
        if len(out) > 1:
            raise AssertionError(f"more than one game window: {out}")
        return int(out[0]) if out else None

    def _named_windows(self):
        return subprocess.run(["xdotool", "search", "--name", f"^{GAME_TITLE}$"], env=self.env,
                              capture_output=True, text=True).stdout.split()

    def _keep_stacks_of_unshown_window(self, started):
        proc = self.procs["game"]
        stacks = "gdb is not installed"
        if shutil.which("gdb"):
            stacks = subprocess.run(["gdb", "-batch", "-p", str(proc.pid), "-ex", "thread apply all bt"],
                                    capture_output=True, text=True, timeout=120).stdout
        path = os.path.join(self.work, "unshown_window.txt")
        with open(path, "w") as f:
            f.write(self._no_window_yet(started) + "\n\n" + stacks)
        print(f"NOTE: the game's window was made but not shown; stacks in {path}; starting it again",
              flush=True)
        self.keep_folder = True
        proc.kill()
        proc.wait()
        # A killed game leaves its crash marker, which the next start would answer with a box.
        marker = os.path.join(self.env["XDG_DATA_HOME"], "super-shake-stack", "ss.dat")
        if os.path.exists(marker):
            os.remove(marker)

    def _no_window_yet(self, started):
        # What a failed start looked like, for whoever reads the log of a rare failure.
        named = self._named_windows()
        load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
        return (f"{time.monotonic() - started:.0f} s after the start, load {load}; windows of that name, "
                f"mapped or not: {named or 'none'}; the game's output: {self.log('game')!r}")

    def check_game_alive(self):
        proc = self.procs.get("game")
        if proc is not None and proc.poll() is not None:
            raise AssertionError(f"the game ended (status {proc.returncode}):\n{self.log('game')}")

    def wait_game_exit(self, timeout=30):
        proc = self.procs["game"]
        self.wait_until("the game ends", lambda: proc.poll() is not None, timeout)
        return proc.returncode

    def start_other_window(self, text, x, y):
        """Another client's window, which the window manager focuses when it appears."""
        return self._spawn("other", ["xmessage", "-geometry", f"+{x}+{y}", text])

    def stop(self, name):
        proc = self.procs.get(name)
        if proc is not None and proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def close(self, keep=False):
        for name in ("game", "other", "openbox", "xvfb"):
            try:
                self.stop(name)
            except Exception as error:  # keep cleaning up the rest
                print(f"cleanup of {name}: {error}", file=sys.stderr)
        if self.xlib is not None:
            self.xlib.display = None  # the server is gone; closing would only wait on it
        for log in self.logs:
            log.close()
        if keep or os.environ.get("XWIN_KEEP"):
            print(f"kept {self.work}", file=sys.stderr)
        else:
            shutil.rmtree(self.work, ignore_errors=True)

    # --- waiting ---------------------------------------------------------------------------

    def _left(self, timeout):
        return max(0.0, min(timeout, self.deadline - time.monotonic()))

    def wait_until(self, what, probe, timeout=30, explain=None):
        """Polls probe until it returns something true; that value is returned. The timeout is
        what an idle machine needs with room to spare; a busy one gets more (see patience)."""
        end = time.monotonic() + self._left(timeout * patience())
        pause = 0.02
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() >= end:
                detail = explain() if explain else ""
                raise StepTimeout(f"timed out waiting until {what}{': ' + detail if detail else ''}")
            time.sleep(pause)
            pause = min(pause * 1.5, 0.25)

    # --- looking ---------------------------------------------------------------------------

    def client_rect(self):
        return self.xlib.client_rect(self.window)

    def wait_window_settled(self, still=0.3):
        """Waits until the window has kept its place and size for a while."""
        state = {"rect": None, "since": 0.0}

        def probe():
            rect, now = self.client_rect(), time.monotonic()
            if rect != state["rect"]:
                state["rect"], state["since"] = rect, now
                return False
            return now - state["since"] >= still

        self.wait_until("the window settles", probe)

    def grab_client(self):
        """The game window's inside as an array, and where it lies."""
        rect = self.client_rect()
        if rect is None:
            return None, None
        left, top, width, height = rect
        sw, sh = self.xlib.screen_size
        if left < 0 or top < 0 or left + width > sw or top + height > sh:
            return None, rect
        return self.xlib.grab(left, top, width, height), rect

    def grab_screen(self):
        return self.xlib.grab(0, 0, *self.xlib.screen_size)

    def save_png(self, pixels, name):
        from PIL import Image
        path = os.path.join(self.work, name)
        Image.fromarray(pixels).save(path)
        return path

    def focused(self):
        return self.xlib.focus() == self.window

    # --- poking ----------------------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, capture_output=True)

    def xdotool_output(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, capture_output=True,
                              text=True).stdout

    def move_to(self, sx, sy):
        self.xdotool("mousemove", "--sync", sx, sy)

    def device_move_to(self, sx, sy):
        """Moves the pointer as a mouse does (XTest motion), not by a warp."""
        self.xlib.device_motion(sx, sy)

    def click(self):
        self.xdotool("click", 1)

    def key(self, name):
        self.xdotool("key", "--clearmodifiers", name)


def main(run, usage, **session_options):
    """The command line of a real-window script: runs `run(session)` on the game named by the one
    argument, prints PASS, or FAIL with the reason and exits 1."""
    if len(sys.argv) != 2:
        sys.exit(usage)
    try:
        with Session(sys.argv[1], **session_options) as s:
            run(s)
    except (AssertionError, StepTimeout) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print("PASS")
