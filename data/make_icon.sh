#!/bin/sh
# make_icon.sh: draws data/icon.zyp with build/zyp and makes the 48 x 48 icon data/zyp.png
# from its box (run after a change to the drawing; the icon is committed).
set -e
cd "$(dirname "$0")/.."
full="$(mktemp --suffix=.png)"
trap 'rm -f "$full"' EXIT
build/zyp --headless --adapter=vga --png="$full" data/icon.zyp >/dev/null
/usr/bin/python3 - "$full" data/zyp.png <<'PY'
import sys
from PIL import Image
full = Image.open(sys.argv[1]).convert("RGB")
# The box drawn by icon.zyp: 192 x 192 pixels from (223, 49) on the VGA's 640 x 480.
box = full.crop((223, 49, 223 + 192, 49 + 192))
box.resize((48, 48), Image.Resampling.BOX).save(sys.argv[2], optimize=True)
PY
echo "Wrote data/zyp.png"
