#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the screenshot and the package need; quiet
# when all are there.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libjpeg62-turbo-dev libsqlite3-dev libgtest-dev
          # the window's faces, and the outline faces that stand in for bitmap-only or thin ones
          fonts-wine fonts-comic-neue fonts-dejavu-extra fonts-liberation2
          xvfb xauth openbox x11-utils imagemagick
          qt6ct  # the dark desktop theme of scripts/screenshot.sh --theme dark
          # the package: dependencies (dpkg-shlibdeps, file), checks of its files
          dpkg-dev file gzip man-db desktop-file-utils appstream lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
