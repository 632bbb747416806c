#!/usr/bin/env bash
# Installs ajv and ajv-formats from the npm registry into DIR (build/clients/ajv), for the tests
# that validate every JSON document with a second validator beside python3-jsonschema. Versions
# pinned so that a new release cannot change a verdict; quiet when they are there.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/clients/ajv}
ajv=8.20.0 formats=3.0.1
installed() { grep -qs "\"version\": \"$2\"" "$dir/node_modules/$1/package.json"; }
installed ajv "$ajv" && installed ajv-formats "$formats" && exit 0
if ! command -v npm >/dev/null; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
mkdir -p "$dir"
npm install --prefix "$dir" --no-audit --no-fund --no-save --silent "ajv@$ajv" "ajv-formats@$formats"
echo "Installed ajv $ajv and ajv-formats $formats into $dir"
