#!/usr/bin/env bash
# `haulhold --headless --autoplay --levels N` end to end: one line per level and a
# summary, the same run again from the same seed, a second run resuming on the same
# data folder, and a run that cannot win ending with one line and status 1.
set -uo pipefail
game=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { out=$("$game" --headless --autoplay "$@" 2>"$dir/err"); status=$?; err=$(cat "$dir/err"); }
levels() { grep '^Level ' <<<"$out"; }
gold() { sed -n "$1"'s/.*; gold \([0-9]*\)$/\1/p' <<<"$(levels)"; }

run --data-dir "$dir/a" --seed 5 --levels 2
[[ $status -eq 0 ]] || fail "two levels: status $status: $err"
[[ $(levels | wc -l) -eq 2 ]] || fail "two levels: two lines: $out"
line='s of game time; gold [0-9]+$'
levels | sed -n 1p | grep -Eq "^Level 1 \(meadow\): won in [0-9]+\.[0-9] $line" || fail "the first line: $out"
levels | sed -n 2p | grep -Eq "^Level 2 \(orchard\): won in [0-9]+\.[0-9] $line" || fail "the second line: $out"
g2=$(gold 2)
grep -Eqx "Played 2 levels: 2 won, 0 lost; 0 bonus levels, 0 chests; [0-9.]+ s of game time; gold 0 -> $g2\. Next: level 3\." \
  <<<"$out" || fail "the summary: $out"
first=$(levels)

# The same seed on a fresh folder plays the same.
run --data-dir "$dir/b" --seed 5 --levels 2
[[ $(levels) == "$first" ]] || fail "repeatable: '$first' then '$(levels)'"

# On the first folder again: level 3, from the gold the first run ended with.
run --data-dir "$dir/a" --seed 5 --levels 1
[[ $status -eq 0 ]] || fail "resume: status $status: $err"
levels | grep -Eq "^Level 3 \(ridge\): won in [0-9]+\.[0-9] $line" || fail "resume: level 3 next: $out"
grep -Eq "gold $g2 -> [0-9]+\. Next: level 4\.$" <<<"$out" || fail "resume: the summary: $out"
show=$("$game" --data-dir "$dir/a" save show | tr -d ' \n')
[[ $show == *'"CurrentLevel":{"type":"int","value":4}'* ]] || fail "the save holds level 4: $show"

# A level with nothing to pay its tower with never ends: after twenty minutes of game
# time the run says where it stands and fails, instead of running for ever.
mkdir -p "$dir/stuck/levels"
sed -e 's/"starting": \[[^]]*\]/"starting": ["empty.json"]/' -e 's/"random": \[[^]]*\]/"random": []/' "$assets/game.json" > "$dir/stuck/game.json"
cat > "$dir/stuck/levels/empty.json" <<'LEVEL'
{"island": {"width": 20, "depth": 20, "cornerRadius": 4}, "spawn": {"position": [0, -5]},
 "buildings": [{"id": "empty-tower", "kind": "tower", "fractions": ["Blue"], "position": [0, 4],
   "levels": [{"price": {"wood": 1}}, {}], "towerLevels": [0.3, 0.5], "areaScale": 20, "isOpenOnStart": true}]}
LEVEL
run --data-dir "$dir/c" --assets "$dir/stuck" --levels 3
[[ $status -eq 1 ]] || fail "stuck: status $status: $out $err"
grep -qx "haulhold: stuck: 20 minutes of game time waiting for level 1 (empty) to end; it is still being played; stopping after 0 of 3 levels." \
  <<<"$err" || fail "stuck: its line: $err"

[[ $failures -eq 0 ]] && echo "all passed"
exit $((failures > 0))
