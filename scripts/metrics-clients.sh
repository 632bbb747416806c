#!/usr/bin/env bash
# Takes Debian's node_exporter and promtool out of their packages into DIR (build/clients), for the
# tests that read the --metrics files with them. Unpacked, never installed: installing
# prometheus-node-exporter would start its service, and the prometheus package brings a server;
# the tests want only the two programs. Quiet when they are there.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/clients}
[ -x "$dir/usr/bin/prometheus-node-exporter" ] && [ -x "$dir/usr/bin/promtool" ] && exit 0
mkdir -p "$dir/debs"
download() { (cd "$dir/debs" && apt-get download -qq prometheus-node-exporter prometheus 2>/dev/null); }
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
# A machine whose package lists were never read knows no package yet.
download || { "${sudo[@]}" apt-get update -qq && download; }
dpkg-deb --fsys-tarfile "$dir"/debs/prometheus-node-exporter_*.deb | tar -x -C "$dir" ./usr/bin/prometheus-node-exporter
dpkg-deb --fsys-tarfile "$dir"/debs/prometheus_*.deb | tar -x -C "$dir" ./usr/bin/promtool
rm -rf "$dir/debs"
echo "Unpacked $("$dir/usr/bin/prometheus-node-exporter" --version 2>&1 | head -1) and promtool into $dir"
