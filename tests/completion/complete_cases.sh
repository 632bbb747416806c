#!/usr/bin/env bash
# Drives the generated bash completion as bash does (COMP_WORDS, COMP_CWORD), over a table of
# command lines and the replies they must get.
#   complete_cases.sh CMAKE PROGRAM COMPLETION_CMAKE STORE
# CMAKE runs COMPLETION_CMAKE on PROGRAM (the program just built) to write the completion; STORE
# is a result store to list machines from (copied, never changed; a stress run is added to the
# copy).
set -uo pipefail
cmake=$1 program=$(realpath "$2") generator=$3 store=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" -DPROGRAM="$program" -DNAME=kestrovia -DOUTPUT="$work/kestrovia.bash" -P "$generator" || exit 1
# shellcheck source=/dev/null
source "$work/kestrovia.bash"
mkdir -p "$work/data/kestrovia" "$work/files/plots"
cp "$store" "$work/data/kestrovia/results.sqlite"
touch "$work/files/a.png" "$work/files/b.svg" "$work/files/c.txt" "$work/files/d.json"
export XDG_DATA_HOME=$work/data
# A stress run of this machine stored beside the fixture's benchmark runs: its table follows the
# benchmark runs' in --history and must not be read for --machine.
"$program" --stress 1s --memory 8M --threads 1 >/dev/null 2>&1 ||
  { echo "FAIL: a stress run into the copied store"; exit 1; }
cd "$work/files" || exit 1

failed=0 passed=0
# expect "WORD|WORD|...|CURRENT" "REPLY|REPLY|..." : the words after the program, the last one
# being completed; the replies in any order.
expect() {
  local words
  IFS='|' read -r -a words <<<"$1"
  COMP_WORDS=("$program" "${words[@]}")
  [[ $1 == *'|' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kestrovia
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd'|')
  local want
  want=$(tr '|' '\n' <<<"$2" | sort | paste -sd'|')
  if [[ $got == "$want" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: kestrovia ${1//|/ }: got '$got', want '$want'"
  fi
}

processors=$(seq 1 "$(nproc)" | paste -sd'|')
# The fixture's two machines, each once, quoted for the command line.
MACHINES='Test\ CPU\ 3000\,\ 2\ logical\ processors\,\ 8192\ MiB\,\ kernel\ 6.1.0-test'
MACHINES+='|Other\ CPU\,\ 4\ logical\ processors\,\ 16384\ MiB\,\ kernel\ 6.1.0-test'
expect "--plot|" "a.png|b.svg|plots"
expect "--plot|b" "b.svg"
expect "--plot|c" ""
expect "--plot|=|" "a.png|b.svg|plots"
expect "--plot|=|b" "b.svg"
expect "--plot|=" "a.png|b.svg|plots"
expect "--tests|" "1|2|3|4|5|6|7|8"
expect "--tests|1,7," "1,7,2|1,7,3|1,7,4|1,7,5|1,7,6|1,7,8"
expect "--tests|3,1" "3,1"
expect "--runs|" "2|3|5|10"
expect "--limit|" "10|50|100|all"
expect "--since|" "$(date -u +%F)"
expect "--machine|" "$MACHINES"
expect "--machine|oth" "${MACHINES#*|}"
expect "--machine|x" ""
expect "--threads|" "$processors|all"
expect "--threads|=|" "$processors|all"
expect "--threads|=" "$processors|all"
expect "--threads|=|a" "all"
expect "--stress|1m|--memory|=|" "256M|512M|1G|2G|4G"
expect "--thr" "--threads"
expect "--bench|--no-s" "--no-save"
expect "--history|--li" "--limit"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
