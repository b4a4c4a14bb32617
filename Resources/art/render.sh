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

for s in 16 32 48 64 128 256; do png icon.svg "$tmp/icon_$s.png" $s $s; done
# The window icon: the sizes a window needs, each entry a PNG image. The
# style sheet's images have every image plugin asked about PNG before the
# window is drawn anyway, and libpng decodes these far faster than the icns
# reader decodes run-length entries byte by byte; larger sizes only cost
# memory.
python3 - "$tmp" "$out/lmx.icns" <<'PY'
import struct, sys
tmp, target = sys.argv[1], sys.argv[2]
entries = b""
for kind, size in [(b"icp4", 16), (b"icp5", 32), (b"icp6", 64), (b"ic07", 128)]:
    data = open(f"{tmp}/icon_{size}.png", "rb").read()
    entries += kind + struct.pack(">I", 8 + len(data)) + data
open(target, "wb").write(b"icns" + struct.pack(">I", 8 + len(entries)) + entries)
PY
convert "$tmp"/icon_{16,32,48,256}.png "$out/lmx.ico"

# The yellow sheet is the application sheet with the accents swapped.
sed -e 's/#0080C0/#E0A800/g; s/#004080/#A07800/g; s/#006699/#C09000/g' \
    -e 's/The accent is #E0A800/The accent is #E0A800 (yellow)/' "$out/style.css" > "$out/style-yellow.css"
