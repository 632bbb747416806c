#!/usr/bin/env bash
# Checks the Debian package's contents: the files it installs, its dependencies, the desktop
# entry and the AppStream metainfo as their validators see them, the manual page and the bash
# completion against the program's own --help, and lintian's verdict on the whole package.
#   scripts/check-package.sh [--install] [kestrovia_*.deb]
#   without a package: builds one (build/package, tests off) with the `package` target
#   --install: also installs it with apt-get (root), runs `kestrovia --report`, removes it again
set -euo pipefail
cd "$(dirname "$0")/.."
install=
if [ "${1:-}" = --install ]; then install=1; shift; fi
deb=${1:-}

scripts/install-deps.sh
if [ -z "$deb" ]; then
  [ -f build/package/build.ninja ] ||
    cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVIA_BUILD_TESTS=OFF >/dev/null
  cmake --build build/package -j2 --target package >/dev/null
  deb=$(ls build/package/kestrovia_*.deb | head -n1)
fi
[ -f "$deb" ] || { echo "no package at '$deb'" >&2; exit 2; }
deb=$(realpath "$deb")

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for path in usr/bin/kestrovia usr/share/applications/kestrovia.desktop \
            usr/share/icons/hicolor/scalable/apps/kestrovia.svg \
            usr/share/metainfo/org.kestrovia.kestrovia.metainfo.xml \
            usr/share/man/man1/kestrovia.1.gz usr/share/bash-completion/completions/kestrovia \
            usr/share/doc/kestrovia/copyright usr/share/doc/kestrovia/changelog.Debian.gz \
            usr/share/kestrovia/kestrovia.schema.json \
            usr/share/kestrovia/prometheus/kestrovia.rules.yml \
            lib/systemd/system/kestrovia-metrics.service lib/systemd/system/kestrovia-metrics.timer; do
  if [ -s "$root/$path" ]; then pass "/$path"; else fail "/$path is missing"; fi
done

depends=$(dpkg-deb -f "$deb" Depends)
# The libraries, and the faces the fixed layout is measured in (a wider fallback cuts labels).
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo \
               fonts-wine fonts-dejavu-extra fonts-liberation2 fonts-comic-neue; do
  if grep -q "\b$library\b" <<<"$depends"; then pass "depends on $library"; else fail "no dependency on $library: $depends"; fi
done

desktop=$root/usr/share/applications/kestrovia.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || true
if [ -z "$report" ]; then pass "desktop-file-validate: nothing to say"; else fail "desktop-file-validate: $report"; fi
grep -qx 'StartupWMClass=kestrovia' "$desktop" && pass "StartupWMClass" || fail "no StartupWMClass"

metainfo=$root/usr/share/metainfo/org.kestrovia.kestrovia.metainfo.xml
# Pedantic, and with the network allowed: a URL the metainfo names must be reachable, so it names
# none that is not real. Nothing at all to say passes.
if report=$(appstreamcli validate --pedantic "$metainfo" 2>&1) && ! grep -qE '^[EWIP]:' <<<"$report"; then
  pass "appstreamcli validate --pedantic: nothing to say"
else
  fail "appstreamcli validate: $report"
fi

# No placeholder address stands for a place the project does not have.
if placeholders=$(grep -rlI 'kestrovia\.example/' "$root"); then fail "placeholder URLs in: $placeholders"; else pass "no placeholder URL"; fi

# Debian's own checks: no error and no warning (overrides shipped with the package apply).
if report=$(lintian --fail-on error,warning "$deb" 2>&1); then
  pass "lintian: no error, no warning"
else
  fail "lintian: $report"
fi

# Every option of --help, in the manual page and in the completion.
help=$("$root/usr/bin/kestrovia" --help)
mapfile -t options < <(grep -oE '^  -[-A-Za-z0-9]+' <<<"$help" | tr -d ' ')
[ ${#options[@]} -gt 0 ] || fail "no options in --help"

manual=$(MANWIDTH=100 man --warnings -l "$root/usr/share/man/man1/kestrovia.1.gz" 2>&1)
grep -q '^warning\|troff' <<<"$manual" && fail "the manual page renders with warnings"
for option in "${options[@]}"; do
  grep -q -- "^ *$option\b" <<<"$manual" || fail "the manual page does not list $option"
done
pass "manual page lists ${#options[@]} options"
for section in SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES FILES "SEE ALSO"; do
  grep -q "^$section\$" <<<"$manual" || fail "the manual page has no $section section"
done
# An option that takes an argument is shown with it ("--runs N").
grep -q -- '^ *--runs N\b' <<<"$manual" || fail "the manual page shows --runs without its argument"

completion=$root/usr/share/bash-completion/completions/kestrovia
bash -n "$completion" || fail "bash completion does not parse"
offered=$(bash -c 'source "$1"; COMP_WORDS=(kestrovia --); COMP_CWORD=1; _kestrovia; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion")
for option in "${options[@]}"; do
  [[ $option == --* ]] || continue
  grep -qx -- "$option" <<<"$offered" || fail "bash completion does not offer $option"
done
pass "bash completion offers every long option"
# Option values: processor counts and "all", plot files by their extension.
complete_after() {
  (cd "$2" && bash -c 'source "$1"; COMP_WORDS=(kestrovia "$2" "$3"); COMP_CWORD=2; _kestrovia; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$1" "${3:-}")
}
values=$(mktemp -d)
touch "$values/curve.png" "$values/curve.svg" "$values/notes.txt"
offered=$(complete_after --threads "$values")
grep -qx 1 <<<"$offered" && grep -qx all <<<"$offered" && pass "--threads completes 1 and all" ||
  fail "--threads completes: $offered"
offered=$(complete_after --plot "$values" curve)
if [ "$(sort <<<"$offered" | tr '\n' ' ')" = "curve.png curve.svg " ]; then pass "--plot completes .png and .svg files"
else fail "--plot completes: $offered"; fi
rm -rf "$values"

# The metrics timer is shipped disabled: no maintainer script enables or starts it, and nothing
# links it into a target.
scripts_in=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'postinst|preinst|prerm|postrm' || true)
if [ -z "$scripts_in" ] && [ ! -e "$root/etc/systemd" ]; then pass "the metrics timer ships disabled"
else fail "the package enables or starts something: $scripts_in"; fi
service=$root/lib/systemd/system/kestrovia-metrics.service
grep -q -- '--metrics /var/lib/prometheus/node-exporter/' "$service" && grep -q -- '--stress' "$service" &&
  grep -q -- '--bench' "$service" && pass "the metrics service writes the textfile collector folder" ||
  fail "the metrics service does not run --stress and --bench into the textfile collector folder"
# (the program and its manual page are not installed here: only what they would say is ignored)
if command -v systemd-analyze >/dev/null; then
  if report=$(systemd-analyze verify "$service" "${service%.service}.timer" 2>&1 | grep -v "No such file\|not found\|Command 'man " || true) &&
     [ -z "$report" ]; then pass "systemd-analyze verify: nothing to say"; else fail "systemd-analyze verify: $report"; fi
fi

# The packaged schema is a valid 2020-12 schema that the packaged program's JSON fits.
schema=$root/usr/share/kestrovia/kestrovia.schema.json
documents=$(mktemp -d)
"$root/usr/bin/kestrovia" --stress 1s --memory 8M --json >"$documents/stress.json" 2>/dev/null || true
if report=$(/usr/bin/python3 tests/formats/validate_json.py "$schema" "$documents/stress.json" 2>&1); then
  pass "the schema validates the program's --stress --json"
else
  fail "the packaged schema and --stress --json: $report"
fi
rm -rf "$documents"

if [ -n "$install" ]; then
  apt_install=(apt-get install -y -qq "$deb")
  apt_remove=(apt-get remove -y -qq kestrovia)
  [ "$(id -u)" -ne 0 ] && { apt_install=(sudo "${apt_install[@]}"); apt_remove=(sudo "${apt_remove[@]}"); }
  DEBIAN_FRONTEND=noninteractive "${apt_install[@]}" >/dev/null
  if out=$(cd / && kestrovia --report 2>/dev/null) && grep -q 'CPU Name' <<<"$out"; then
    pass "installed; kestrovia --report runs"
  else
    fail "kestrovia --report after installing: $out"
  fi
  documents=$(mktemp -d)
  (cd / && kestrovia --report --json >"$documents/report.json" 2>/dev/null) || true
  if report=$(/usr/bin/python3 tests/formats/validate_json.py /usr/share/kestrovia/kestrovia.schema.json \
                "$documents/report.json" 2>&1); then
    pass "installed; kestrovia --report --json fits /usr/share/kestrovia/kestrovia.schema.json"
  else
    fail "installed schema and --report --json: $report"
  fi
  rm -rf "$documents"
  DEBIAN_FRONTEND=noninteractive "${apt_remove[@]}" >/dev/null
  if command -v kestrovia >/dev/null; then fail "kestrovia still there after removal"; else pass "removed"; fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "$(basename "$deb"): all checks passed"
