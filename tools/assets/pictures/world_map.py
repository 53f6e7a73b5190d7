"""The World Trip map (640 x 480), drawn from the shoreline data.

Projection: Miller cylindrical, the whole world across the width, centred on 144.5 E so
that the eight map points fall near real cities. What small offsets remain are taken up
by a smooth local warp that brings each city exactly onto its map point.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import shoreline
import theme
from theme import over

W, H = 640, 480
CENTRE_LON = 144.5
X_SCALE = W / 360.0
Y_SCALE = 1.86
Y_EQUATOR = 252.5
WARP_SIGMA = 48.0

# City index: (name, longitude, latitude, map point). The map points are fixed by the game.
CITIES = [
    ("Denver", -104.99, 39.74, (526, 176)),
    ("Perth", 115.86, -31.95, (282, 310)),
    ("Moscow", 37.62, 55.76, (120, 131)),
    ("Paris", 2.35, 48.86, (57, 155)),
    ("Lagos", 3.38, 6.52, (76, 236)),
    ("Mumbai", 72.88, 19.08, (182, 232)),
    ("Lhasa", 91.11, 29.65, (226, 190)),
    ("Lima", -77.04, -12.05, (566, 276)),
]
ICON_BAND = (40, 404, 560, 64)  # the icons sit at y 412-459, x 51 + 70k


def _miller(lat_deg):
    phi = np.radians(lat_deg)
    return np.degrees(1.25 * np.log(np.tan(np.pi / 4 + 0.4 * phi)))


def _inverse_miller(m_deg):
    m = np.radians(m_deg)
    return np.degrees(2.5 * np.arctan(np.exp(0.8 * m)) - 0.625 * np.pi)


def project(lon, lat):
    x = W / 2 + (((np.asarray(lon) - CENTRE_LON + 540) % 360) - 180) * X_SCALE
    y = Y_EQUATOR - _miller(np.asarray(lat)) * Y_SCALE
    return x, y


def _warp_field():
    """Coefficients of a Gaussian warp that is exact at the eight map points."""
    src = np.array([project(lon, lat) for _, lon, lat, _ in CITIES], np.float64)
    dst = np.array([p for *_, p in CITIES], np.float64)
    d = dst - src
    diff = dst[:, None, :] - dst[None, :, :]
    phi = np.exp(-(diff ** 2).sum(-1) / (2 * WARP_SIGMA ** 2))
    coef = np.linalg.solve(phi, d)
    return dst, coef


def _displacement(xs, ys, dst, coef):
    dx = np.zeros_like(xs)
    dy = np.zeros_like(ys)
    for (tx, ty), (cx, cy) in zip(dst, coef):
        w = np.exp(-((xs - tx) ** 2 + (ys - ty) ** 2) / (2 * WARP_SIGMA ** 2))
        dx += w * cx
        dy += w * cy
    return dx, dy


def _geo_grid(scale):
    """Longitude and latitude of every (supersampled) pixel of the warped map."""
    ys, xs = np.mgrid[0:H * scale, 0:W * scale].astype(np.float64)
    xs = (xs + 0.5) / scale
    ys = (ys + 0.5) / scale
    dst, coef = _warp_field()
    dx, dy = _displacement(xs, ys, dst, coef)
    sx, sy = xs - dx, ys - dy
    lon = (sx - W / 2) / X_SCALE + CENTRE_LON
    lon = (lon + 540) % 360 - 180
    lat = _inverse_miller(np.clip((Y_EQUATOR - sy) / Y_SCALE, -170, 170))
    return lon, lat


def _land(scale=2):
    per_degree = 4
    land = shoreline.land_mask(per_degree)
    lon, lat = _geo_grid(scale)
    row = np.clip(((90 - lat) * per_degree).astype(int), 0, land.shape[0] - 1)
    col = (((lon + 180) * per_degree).astype(int)) % land.shape[1]
    big = land[row, col].astype(np.float32)
    img = Image.fromarray((big * 255).astype(np.uint8), "L").resize((W, H), Image.BOX)
    return np.asarray(img, np.float32) / 255.0, lon[::scale, ::scale], lat[::scale, ::scale]


def base_map():
    land, lon, lat = _land()
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float32)
    # Sea: deep teal with a soft swell pattern, lighter near the shore.
    swell = theme.value_noise(W, H, 301, octaves=4, base=5)
    sea = theme.lerp((22, 64, 92), (44, 104, 128), swell * 0.6 + 0.2)
    near = np.asarray(Image.fromarray((land * 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(5)),
                      np.float32) / 255
    sea = sea + (np.asarray((120, 180, 180), np.float32) - sea) * (np.clip(near * 1.6, 0, 1)[..., None] * 0.45)
    # Land: warm plains, greener in the wet belts, pale towards the poles, with relief speckle.
    relief = theme.value_noise(W, H, 302, octaves=6, base=6)
    alat = np.abs(lat).astype(np.float32)
    wet = np.clip(1 - np.abs(alat - 8) / 22, 0, 1) + np.clip(1 - np.abs(alat - 52) / 16, 0, 1) * 0.7
    dry = theme.lerp((196, 160, 100), (222, 190, 130), relief)
    green = theme.lerp((86, 128, 62), (140, 160, 88), relief)
    ground = dry + (green - dry) * np.clip(wet, 0, 1)[..., None]
    ice = np.clip((alat - 62) / 10, 0, 1)
    ground = ground + (np.asarray((236, 240, 244), np.float32) - ground) * ice[..., None]
    shade = np.clip(1.0 + (relief - np.roll(relief, 2, axis=1)) * 3.0, 0.75, 1.25)
    ground = ground * shade[..., None]
    img = sea + (ground - sea) * land[..., None]
    # Coast line: a dark rim where land meets sea.
    edge = np.clip(land * (1 - land) * 4, 0, 1)
    img = img * (1 - 0.55 * edge[..., None])
    # Graticule every 30 degrees, faint, over the sea only.
    for g in range(-150, 181, 30):
        gx = project(g, 0)[0]
        xs_line = np.abs(xs - gx) < 0.6
        img = np.where((xs_line & (land < 0.5))[..., None], img * 0.8 + 40, img)
    for g in (-60, -30, 0, 30, 60):
        gy = project(0, g)[1]
        ys_line = np.abs(ys - gy) < 0.6
        img = np.where((ys_line & (land < 0.5))[..., None], img * 0.8 + 40, img)
    img = img * theme.vignette(W, H, 0.5)[..., None]
    return theme.to_image(img).convert("RGBA")


def _compass(size=70):
    n = size * 4
    m = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(m)
    c = n / 2
    d.ellipse((c - n * 0.42, c - n * 0.42, c + n * 0.42, c + n * 0.42), outline=(240, 220, 170, 200), width=6)
    for k in range(8):
        a = k * math.pi / 4
        long = k % 2 == 0
        r = n * (0.48 if long else 0.3)
        wdt = n * 0.07
        tip = (c + math.sin(a) * r, c - math.cos(a) * r)
        left = (c + math.sin(a - math.pi / 2) * wdt, c - math.cos(a - math.pi / 2) * wdt)
        right = (c + math.sin(a + math.pi / 2) * wdt, c - math.cos(a + math.pi / 2) * wdt)
        col = (255, 210, 120, 255) if k == 0 else ((240, 226, 196, 255) if long else (200, 180, 150, 230))
        d.polygon([tip, left, (c, c)], fill=col)
        d.polygon([tip, right, (c, c)], fill=tuple(int(v * 0.7) for v in col[:3]) + (col[3],))
    f = theme.font("serif-bold", int(n * 0.16))
    d.text((c, c - n * 0.48 - 2), "N", font=f, fill=(255, 220, 140, 255), anchor="md")
    return m.resize((size, size), Image.LANCZOS)


def _marker(img, x, y, name, label_side):
    ring = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(ring)
    d.ellipse((16, 16, 48, 48), outline=(255, 200, 90, 255), width=5)
    d.ellipse((26, 26, 38, 38), fill=(255, 244, 220, 255), outline=(120, 40, 10, 255), width=3)
    ring = ring.resize((16, 16), Image.LANCZOS)
    over(img, theme.glow_layer(ring.getchannel("A"), (255, 160, 60), 3, 0.9), (x - 8, y - 8))
    over(img, ring, (x - 8, y - 8))
    label = theme.lettering(name, "sans-bold", 11, fill=theme.CREAM, shadow=(0, 0, 0),
                            outline=((30, 16, 8), 1))
    lx = x + 9 if label_side == "right" else x - 9 - label.size[0]
    over(img, label, (lx, y - label.size[1] // 2 - 1))


LABEL_SIDES = ["right", "right", "right", "right", "left", "left", "right", "left"]


def world_map():
    img = base_map()
    # A dark rail for the icon row.
    x, y, w, h = ICON_BAND
    rail = theme.plate(w, h, 311, radius=12, face_dark=(30, 24, 24), face_light=(70, 58, 52))
    rail.putalpha(theme.scale_mask(rail.getchannel("A"), 0.85))
    over(img, rail, (x, y))
    title = theme.lettering("World Trip", "serif-bold", 30, fill=(255, 214, 120), shadow=(0, 0, 0),
                            outline=((60, 24, 6), 2), glow=(255, 120, 40), glow_radius=4)
    theme.place_centered(img, title, W / 2, 26)
    over(img, _compass(), (16, 322))
    for (name, _, _, (px, py)), side in zip(CITIES, LABEL_SIDES):
        _marker(img, px, py, name, side)
    return img.convert("RGB")


def make(out):
    out.save_jpeg("worldmap.jpg", world_map(), quality=90, progressive=True)
