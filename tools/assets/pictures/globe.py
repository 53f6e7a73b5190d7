"""A small shaded globe, drawn from the shoreline land mask (used on the World Trip tablet
and the program icon)."""
import numpy as np
from PIL import Image

import shoreline

OCEAN_DEEP = np.asarray((20, 70, 140), np.float32)
OCEAN_LIGHT = np.asarray((70, 160, 220), np.float32)
LAND_DARK = np.asarray((60, 120, 50), np.float32)
LAND_LIGHT = np.asarray((190, 200, 110), np.float32)


def globe_icon(size, centre_lon=-20.0, centre_lat=18.0, scale=4):
    n = size * scale
    land = shoreline.land_mask(2)
    pd = land.shape[1] // 360
    ys, xs = np.mgrid[0:n, 0:n].astype(np.float32)
    r = n * 0.47
    u = (xs - n / 2 + 0.5) / r
    v = -(ys - n / 2 + 0.5) / r
    rho2 = u * u + v * v
    inside = rho2 <= 1
    z = np.sqrt(np.clip(1 - rho2, 0, 1))
    lat0 = np.radians(centre_lat)
    # Inverse orthographic projection.
    lat = np.arcsin(np.clip(z * np.sin(lat0) + v * np.cos(lat0), -1, 1))
    lon = np.radians(centre_lon) + np.arctan2(u, z * np.cos(lat0) - v * np.sin(lat0))
    row = np.clip(((np.pi / 2 - lat) / np.pi * 180 * pd).astype(int), 0, land.shape[0] - 1)
    col = (((lon + np.pi) / (2 * np.pi) * 360 * pd).astype(int)) % land.shape[1]
    is_land = land[row, col]
    light = np.clip(0.35 + 0.75 * (-u * 0.45 + v * 0.55 + z * 0.7), 0, 1.1)
    ocean = OCEAN_DEEP + (OCEAN_LIGHT - OCEAN_DEEP) * light[..., None]
    ground = LAND_DARK + (LAND_LIGHT - LAND_DARK) * light[..., None]
    col_rgb = np.where(is_land[..., None], ground, ocean)
    specular = np.clip(1 - np.sqrt((u + 0.38) ** 2 + (v - 0.42) ** 2) / 0.35, 0, 1) ** 2
    col_rgb = col_rgb + (255 - col_rgb) * specular[..., None] * 0.6
    rim = np.clip((np.sqrt(rho2) - 0.9) / 0.1, 0, 1)
    col_rgb = col_rgb * (1 - 0.5 * rim[..., None])
    rgba = np.zeros((n, n, 4), np.uint8)
    rgba[..., :3] = np.clip(col_rgb, 0, 255).astype(np.uint8)
    edge = np.clip((1 - np.sqrt(rho2)) * r, 0, 1)
    rgba[..., 3] = (edge * 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA").resize((size, size), Image.LANCZOS)
