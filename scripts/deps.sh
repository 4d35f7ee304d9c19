#!/bin/sh
# deps.sh: installs the Debian packages the build and the tests need, where they are missing,
# and any packages named as arguments (scripts/fuzz.sh adds clang; a name:arch one, such as
# scripts/test.sh's arm64 libraries, adds its architecture to dpkg's first).
set -e
PACKAGES="cmake g++ make pkg-config zlib1g-dev libpng-dev libdeflate-dev libsdl2-dev libsndfile1-dev
  libgtest-dev libbenchmark-dev libx11-dev console-setup-linux unifont xvfb xdotool xsel scdoc man-db zsh
  libavformat-dev libavcodec-dev libavutil-dev ffmpeg libchafa-dev tmux libsixel-bin nlohmann-json3-dev neovim $*"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  for p in $missing; do
    case "$p" in
      *:*)
        arch="${p#*:}"
        [ "$arch" = "$(dpkg --print-architecture)" ] || dpkg --print-foreign-architectures | grep -qx "$arch" ||
          $SUDO dpkg --add-architecture "$arch"
        ;;
    esac
  done
  # console-setup-linux asks about the keyboard unless told not to.
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
