#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the screenshot and the package need; quiet
# when all are there.
set -euo pipefail
packages=(g++ cmake ninja-build clang-format qt6-base-dev libgl-dev libjpeg62-turbo-dev libsqlite3-dev libgtest-dev
          # the window's faces, and the outline faces that stand in for bitmap-only or thin ones
          fonts-wine fonts-comic-neue fonts-dejavu-extra fonts-liberation2
          xvfb xauth openbox x11-utils imagemagick
          qt6ct  # the dark desktop theme of scripts/screenshot.sh --theme dark
          # the window read through the accessibility bus (a private session bus, AT-SPI's bus
          # and registry, the Python bindings a screen reader uses)
          dbus-daemon dbus-session-bus-common at-spi2-core python3-pyatspi
          # the package: dependencies (dpkg-shlibdeps, file), checks of its files
          dpkg-dev file gzip man-db desktop-file-utils appstream lintian
          # the tests' validators: the published JSON schema (Draft 2020-12) and the Prometheus
          # text of --metrics, run by Debian's /usr/bin/python3 (node_exporter and promtool
          # themselves: scripts/metrics-clients.sh)
          python3-jsonschema python3-prometheus-client
          locales)  # de_DE.UTF-8 below: the tests of output under a decimal-comma locale
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
# A locale whose decimal separator is a comma, for the tests; generated once.
ensure_test_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' && return 0
  echo "Generating the locale de_DE.UTF-8"
  if [ -f /etc/locale.gen ] && grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen >/dev/null
}
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
ensure_test_locale
