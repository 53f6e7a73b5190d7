#!/usr/bin/python3
"""Makes the picture fixtures of tests/gfx with an independent encoder (Pillow, and ImageMagick
for one file) and writes next to each picture the pixels that encoder's own decoder reads from
it (.rgb: width x height x 3 bytes, rows top to bottom). The outputs are committed, so the test
run needs neither tool. Run with /usr/bin/python3 from anywhere; the result is deterministic.
"""
import io
import os
import random
import subprocess

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
GIF = os.path.join(HERE, "gif")
JPEG = os.path.join(HERE, "jpeg")


def palette_image(width, height, colours, rng, smooth):
    """A picture using every one of `colours` palette entries (random colours)."""
    image = Image.new("P", (width, height))
    palette = [rng.randrange(256) for _ in range(3 * colours)]
    image.putpalette(palette)
    pixels = []
    for y in range(height):
        for x in range(width):
            if smooth:
                index = (x * 7 + y * 3 + rng.randrange(3)) % colours
            else:
                index = rng.randrange(colours)
            pixels.append(index)
    # Make sure every entry occurs, so the encoder keeps the whole table.
    for i in range(min(colours, len(pixels))):
        pixels[(i * 7919) % len(pixels)] = i
    image.putdata(pixels)
    return image


def expected_pixels(path):
    with Image.open(path) as image:
        image.seek(0)
        return image.convert("RGB").tobytes()


def write_with_expected(path):
    with open(os.path.splitext(path)[0] + ".rgb", "wb") as out:
        out.write(expected_pixels(path))


def gif(name, image, **options):
    path = os.path.join(GIF, name)
    image.save(path, optimize=False, **options)
    write_with_expected(path)


def magick(name, image, interlaced):
    """The same picture through ImageMagick, whose encoder sizes the code to the palette."""
    png = io.BytesIO()
    image.convert("RGB").save(png, format="PNG")
    path = os.path.join(GIF, name)
    subprocess.run(["convert", "png:-", "-interlace", "GIF" if interlaced else "none", path],
                   input=png.getvalue(), check=True)
    write_with_expected(path)


def main():
    os.makedirs(GIF, exist_ok=True)
    os.makedirs(JPEG, exist_ok=True)
    rng = random.Random(20240611)

    # Two colours and minimum code size 2, like the one-pixel grid lines.
    magick("magick_pal2_1x24.gif", palette_image(1, 24, 2, rng, False), False)
    magick("magick_pal2_24x1.gif", palette_image(24, 1, 2, rng, False), False)
    magick("magick_pal4_10x7.gif", palette_image(10, 7, 4, rng, False), False)
    magick("magick_pal4_31x19_interlaced.gif", palette_image(31, 19, 4, rng, True), True)
    magick("magick_pal16_40x30_interlaced.gif", palette_image(40, 30, 16, rng, True), True)
    magick("magick_pal32_64x9.gif", palette_image(64, 9, 32, rng, False), False)
    gif("pal2_24x1.gif", palette_image(24, 1, 2, rng, False))
    gif("pal4_10x7.gif", palette_image(10, 7, 4, rng, False))
    gif("pal16_40x30_interlaced.gif", palette_image(40, 30, 16, rng, True), interlace=True)
    gif("pal64_33x17.gif", palette_image(33, 17, 64, rng, False), interlace=False)
    gif("pal128_375x23_interlaced.gif", palette_image(375, 23, 128, rng, True), interlace=True)
    gif("pal256_64x48_interlaced.gif", palette_image(64, 48, 256, rng, True), interlace=True)
    gif("pal256_64x48.gif", palette_image(64, 48, 256, rng, True), interlace=False)
    # A transparent colour and a comment put two extension blocks before the image.
    gif("pal8_extensions_20x20.gif", palette_image(20, 20, 8, rng, False), transparency=3,
        comment=b"made for the decoder tests")
    # Several frames: only the first one counts.
    frames = [palette_image(16, 16, 16, rng, False) for _ in range(3)]
    path = os.path.join(GIF, "pal16_frames_16x16.gif")
    frames[0].save(path, save_all=True, append_images=frames[1:], optimize=False, duration=100)
    write_with_expected(path)

    # Many colours over many pixels: the code table fills up to 4096 entries again and again.
    noise = palette_image(160, 120, 256, rng, False)
    gif("pal256_noise_160x120.gif", noise, interlace=False)
    magick("magick_noise_160x120.gif", noise, False)

    # A 22 x 22 colour JPEG with its grey alpha GIF, and the two JPEG flavours.
    colour = Image.new("RGB", (22, 22))
    colour.putdata([(x * 11, y * 11, 255 - x * 5) for y in range(22) for x in range(22)])
    path = os.path.join(JPEG, "x.jpg")
    colour.save(path, quality=90)
    write_with_expected(path)
    alpha = Image.new("L", (22, 22))
    alpha.putdata([min(255, (x + y) * 6) for y in range(22) for x in range(22)])
    path = os.path.join(JPEG, "xa.gif")
    alpha.convert("P").save(path, optimize=False)
    write_with_expected(path)

    photo = Image.new("RGB", (48, 40))
    photo.putdata([((x * 5 + y) % 256, (y * 6) % 256, (x * y) % 256) for y in range(40) for x in range(48)])
    for name, options in (("baseline_48x40.jpg", {}), ("progressive_48x40.jpg", {"progressive": True})):
        path = os.path.join(JPEG, name)
        photo.save(path, quality=85, **options)
        write_with_expected(path)


if __name__ == "__main__":
    main()
