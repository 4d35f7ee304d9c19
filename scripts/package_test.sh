#!/bin/sh
# package_test.sh: builds the Debian package (scripts/package.sh), installs it with apt-get as a
# user would, then checks the installed program: each installed example drawn by /usr/bin/zyp
# has the pixels of its picture in docs/, the man page is found, bash completion loads by name.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh bash-completion python3-pil
scripts/package.sh
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -o DPkg::Lock::Timeout=300 -y -q --reinstall ./zyp_*.deb >/dev/null
version="$(dpkg-query -W -f='${Version}' zyp)"
/usr/bin/zyp --version | grep -q "$version" || { echo "zyp --version does not say $version" >&2; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
examples=/usr/share/doc/zyp/examples
[ "$(ls "$examples"/*.zyp | wc -l)" -eq "$(ls examples/*.zyp | wc -l)" ] ||
  { echo "not every example is installed in $examples" >&2; exit 1; }
for script in "$examples"/*.zyp; do
  name="$(basename "$script" .zyp)"
  # Drawn on the display the script requires, as the gallery has it.
  adapter="$(sed -n 's/^\.require[[:space:]]\{1,\}\([a-z]*\).*/\1/p' "$script" | head -n 1)"
  /usr/bin/zyp --headless --adapter="${adapter:-vga}" --png="$out/$name.png" "$script" >/dev/null
  # The decoded pixels, not the bytes: how the file is encoded may change.
  /usr/bin/python3 - "$out/$name.png" "docs/$name.png" <<'PY' || { echo "$name.zyp draws differently from docs/$name.png" >&2; exit 1; }
import sys
from PIL import Image
drawn, gallery = (Image.open(path).convert("RGB") for path in sys.argv[1:3])
sys.exit(0 if drawn.size == gallery.size and drawn.tobytes() == gallery.tobytes() else 1)
PY
  echo "$name.zyp on ${adapter:-vga}: as in docs/$name.png"
done

[ "$(man -w zyp)" = /usr/share/man/man1/zyp.1.gz ] || { echo "man -w zyp does not find the man page" >&2; exit 1; }
# bash-completion finds the completion by the command's name, as it does at a prompt.
completion="$(bash -c '. /usr/share/bash-completion/bash_completion; _completion_loader zyp; complete -p zyp')"
[ "$completion" = "complete -F _zyp zyp" ] || { echo "bash completion for zyp is not loaded: $completion" >&2; exit 1; }
[ -f /usr/share/applications/zyp.desktop ] && [ -f /usr/share/mime/packages/zyp.xml ] ||
  { echo "no desktop entry or MIME type installed" >&2; exit 1; }
echo "The installed package $version works"
