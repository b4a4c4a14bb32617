#!/usr/bin/env bash
# Renders the artwork into the images that Resources/lumaris.qrc bundles.
# Needs Debian's librsvg2-bin, imagemagick and python3; the build does not:
# the rendered files are committed. Run after changing an SVG here.
set -euo pipefail
cd "$(dirname "$0")"
out=..
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

png() { rsvg-convert -w "$3" -h "$4" "$1" -o "$2"; }

png banner.svg "$out/lmx_banner_4.png" 190 52
png reload.svg "$out/reload-2x.png" 32 32
png file.svg "$out/file.png" 16 16
for c in caret-bottom caret-top caret-right; do png $c.svg "$out/$c.png" 8 8; done
png check.svg "$out/check.png" 12 12
png stop.svg "$out/stop.png" 12 12

for s in 16 32 48 128 256; do png icon.svg "$tmp/icon_$s.png" $s $s; done
# The window icon: the sizes a window needs, as 24-bit run-length images with
# 8-bit masks, which the icns reader decodes itself. (PNG entries would make
# it try every image plugin on each, and larger sizes only cost memory.)
python3 - "$tmp" "$out/lmx.icns" <<'PY'
import struct, sys, zlib
tmp, target = sys.argv[1], sys.argv[2]

def rgba(path):
    """The pixels of an 8-bit RGBA PNG, as rsvg-convert writes it."""
    data = open(path, "rb").read()
    pos, chunks, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 6 and interlace == 0, path
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(chunks), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b, c = prev[x], prev[x - 4] if x >= 4 else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return b"".join(rows)

def packbits(plane):
    out, i = bytearray(), 0
    while i < len(plane):
        run = 1
        while i + run < len(plane) and run < 130 and plane[i + run] == plane[i]:
            run += 1
        if run >= 3:
            out += bytes((0x80 + run - 3, plane[i]))
            i += run
            continue
        start = i
        while i < len(plane) and i - start < 128 and not (
                i + 2 < len(plane) and plane[i] == plane[i + 1] == plane[i + 2]):
            i += 1
        out += bytes((i - start - 1,)) + plane[start:i]
    return out

entries = b""
for image, mask, size in [(b"is32", b"s8mk", 16), (b"il32", b"l8mk", 32),
                          (b"ih32", b"h8mk", 48), (b"it32", b"t8mk", 128)]:
    pixels = rgba(f"{tmp}/icon_{size}.png")
    data = b"\0\0\0\0" if image == b"it32" else b""
    for channel in range(3):
        data += packbits(pixels[channel::4])
    alpha = pixels[3::4]
    for kind, body in ((image, data), (mask, alpha)):
        entries += kind + struct.pack(">I", 8 + len(body)) + body
open(target, "wb").write(b"icns" + struct.pack(">I", 8 + len(entries)) + entries)
PY
convert "$tmp"/icon_{16,32,48,256}.png "$out/lmx.ico"

# The yellow sheet is the application sheet with the accents swapped.
sed -e 's/#0080C0/#E0A800/g; s/#004080/#A07800/g; s/#006699/#C09000/g' \
    -e 's/The accent is #E0A800/The accent is #E0A800 (yellow)/' "$out/style.css" > "$out/style-yellow.css"
