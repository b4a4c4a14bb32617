#!/usr/bin/env bash
# Renders the artwork into the images that Resources/lumaris.qrc bundles.
# Needs Debian's librsvg2-bin, icnsutils and imagemagick; the build does not:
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

for s in 16 32 48 128 256 512; do png icon.svg "$tmp/icon_$s.png" $s $s; done
png2icns "$out/lmx.icns" "$tmp"/icon_{16,32,48,128,256,512}.png >/dev/null
convert "$tmp"/icon_{16,32,48,256}.png "$out/lmx.ico"
