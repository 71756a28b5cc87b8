#!/usr/bin/env bash
# `haulhold levels check` end to end: the shipped files, a copy with one bad template,
# and named files; each run's exit status and lines.
set -uo pipefail
game=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { out=$("$@" 2>&1); status=$?; }

# The shipped files, found from any working directory without --assets.
cd "$dir"
run "$game" levels check
[[ $status -eq 0 ]] || fail "shipped files: status $status: $out"
[[ $(grep -c '^ok  ' <<<"$out") -eq $(wc -l <<<"$out") ]] || fail "shipped files: every line ok: $out"
grep -q '^ok  .*assets/game.json$' <<<"$out" || fail "shipped files: game.json checked: $out"
grep -q '^ok  .*assets/levels/meadow.json$' <<<"$out" || fail "shipped files: meadow checked: $out"
files=$(wc -l <<<"$out")

# One bad template among good ones: its line names the field, the others stay ok.
cp -r "$assets" "$dir/assets"
sed -i '0,/"wood": [0-9]*/s//"wood": -3/' "$dir/assets/levels/orchard.json"
run "$game" --assets assets levels check
[[ $status -eq 1 ]] || fail "one bad template: status $status"
[[ $(grep -c '^ok  ' <<<"$out") -eq $((files - 1)) ]] || fail "one bad template: the others ok: $out"
grep -qx 'assets/levels/orchard.json: /buildings/0/levels/0/price/wood: expected a non-negative integer, got -3' \
  <<<"$out" || fail "one bad template: its error line: $out"
[[ $(wc -l <<<"$out") -eq $files ]] || fail "one bad template: one line per file: $out"

# A catalogue naming a missing template.
sed -i 's/"dunes.json"/"gone.json"/' "$dir/assets/game.json"
run "$game" --assets "$dir/assets" levels check
[[ $status -eq 1 ]] || fail "missing template: status $status"
grep -q '^levels/gone.json: cannot be read: \|assets/levels/gone.json: cannot be read: ' <<<"$out" ||
  fail "missing template: its line: $out"

# Named files: each on its own, game.json as the settings.
run "$game" levels check "$assets/levels/meadow.json" "$dir/assets/levels/orchard.json" "$assets/game.json"
[[ $status -eq 1 ]] || fail "named files: status $status"
expected="ok  $assets/levels/meadow.json
assets/levels/orchard.json: /buildings/0/levels/0/price/wood: expected a non-negative integer, got -3
ok  $assets/game.json"
[[ $out == "$expected" ]] || fail "named files: lines: $out"
run "$game" levels check "$assets/levels/meadow.json"
[[ $status -eq 0 && $out == "ok  $assets/levels/meadow.json" ]] || fail "one good named file: $status $out"

run "$game" levels
[[ $status -eq 2 && $out == *"levels needs check"* ]] || fail "levels without check: $status $out"

if [[ $failures -eq 0 ]]; then echo "levels check: all passed"; else exit 1; fi
