#!/usr/bin/env python3
"""Writes ui/tarnvik.ico, the window's icon on Windows, from the PNG icons.

An .ico file is a directory of images; since Windows Vista each may be a
whole PNG, so the icons are stored as they are, unconverted.
Run from the source tree after changing resources/icons/tarnvik-*.png.
"""
import struct
from pathlib import Path

SIZES = [16, 24, 32, 48, 64, 128, 256]

root = Path(__file__).resolve().parent.parent
images = [(root / f"resources/icons/tarnvik-{size}.png").read_bytes() for size in SIZES]
header = struct.pack("<HHH", 0, 1, len(SIZES))
offset = len(header) + 16 * len(SIZES)
directory = b""
for size, image in zip(SIZES, images):
    # Width and height are a byte each; 0 stands for 256.
    directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
(root / "ui/tarnvik.ico").write_bytes(header + directory + b"".join(images))
