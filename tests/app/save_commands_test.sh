#!/usr/bin/env bash
# The save commands of the executable, end to end on a temporary data folder.
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { out=$("$game" --data-dir "$dir" "$@" 2>"$dir/err"); status=$?; err=$(cat "$dir/err"); }

run save show
[[ $status -eq 0 && $out == "{}" ]] || fail "show without a file: $status '$out'"
[[ $err == *"No save file"* ]] || fail "show without a file says so: '$err'"

run save set CurrentLevel int -5 && [[ $status -eq 0 ]] || fail "set int: $status $err"
run save set GoldAmount uint64 18446744073709551615 && [[ $status -eq 0 ]] || fail "set uint64: $err"
run save set isSoundEnabled bool false && [[ $status -eq 0 ]] || fail "set bool: $err"
run save set Speed float 2.5
[[ $status -eq 0 && $out == *"Set 'Speed' (float) to 2.5"* ]] || fail "set float: $status '$out'"

run save show
[[ $status -eq 0 ]] || fail "show: $status $err"
# Every value written survives the others' writes, with its type.
flat=$(tr -d ' \n' <<<"$out")
for want in '"CurrentLevel":{"type":"int","value":-5}' \
            '"GoldAmount":{"type":"uint64","value":18446744073709551615}' \
            '"isSoundEnabled":{"type":"bool","value":false}' \
            '"Speed":{"type":"float","value":2.5}' \
            '"KovoCommitTimestamp":{"type":"float","value":'; do
  [[ $flat == *"$want"* ]] || fail "show prints $want: $out"
done

run save set CurrentLevel int 2.5
[[ $status -eq 2 && $err == *"'2.5' is not an int"* && $err == *"Usage:"* ]] || fail "bad value: $status '$err'"
run save set CurrentLevel text 1
[[ $status -eq 2 && $err == *"unknown type 'text'"* ]] || fail "bad type: $status '$err'"

# An unreadable file: a message with the offset, status 1, and the file left alone.
head -c 300 "$dir/main.kv" > "$dir/cut" && cp "$dir/cut" "$dir/main.kv"
run save show
[[ $status -eq 1 && $err == *"at byte "* ]] || fail "show of a cut file: $status '$err'"
run save set CurrentLevel int 1
[[ $status -eq 1 ]] || fail "set on a cut file: $status"
cmp -s "$dir/cut" "$dir/main.kv" || fail "set changed the unreadable file"

run save reset
[[ $status -eq 0 && $out == *"Deleted the save file"* && ! -e $dir/main.kv ]] || fail "reset: $status '$out'"
run save reset
[[ $status -eq 0 && $out == *"nothing deleted"* ]] || fail "second reset: $status '$out'"

# Without --data-dir the game keeps its files in its own folder under $XDG_DATA_HOME.
out=$(XDG_DATA_HOME="$dir/xdg" "$game" save set CurrentLevel int 4 2>&1)
[[ -s $dir/xdg/haulhold/main.kv ]] || fail "the default folder: $out"

# A huge file (sparse, so it costs no disk) is refused before it is read, by its size.
truncate -s 200G "$dir/main.kv"
run save show
[[ $status -eq 1 && $err == *"$dir/main.kv"* && $err == *"200 GiB"* ]] || fail "show of a huge file: $status '$err'"
run save set CurrentLevel int 1
[[ $status -eq 1 && $err == *"200 GiB"* ]] || fail "set on a huge file: $status '$err'"
rm "$dir/main.kv"

# What the file holds is shown as it is: control characters escaped, -0 kept.
run save set $'a\x7fb\xc2\x9bc\x1b' int 1
[[ $status -eq 0 && $out == *"'a\u007fb\u009bc\u001b'"* ]] || fail "set names a key with controls: $status '$out'"
run save set Zero float -0.0
run save show
flat=$(tr -d ' \n' <<<"$out")
[[ $flat == *'"a\u007fb\u009bc\u001b":{"type":"int","value":1}'* ]] || fail "show escapes controls: $(cat -A <<<"$out")"
[[ $flat == *'"Zero":{"type":"float","value":-0.0}'* ]] || fail "show keeps -0: $out"
run save set Tiny float 1e-50
[[ $status -eq 2 && $err == *"too small for a float"* ]] || fail "set of 1e-50: $status '$err'"

# Only a save file is deleted, and a data folder must be a folder.
mkdir "$dir/other" "$dir/other/main.kv"
run --data-dir "$dir/other" save reset
[[ $status -eq 1 && $err == *"is a folder, not a save file"* && -d $dir/other/main.kv ]] || fail "reset of a folder: $status '$err'"
touch "$dir/plain"
for command in show reset "set CurrentLevel int 1"; do
  run --data-dir "$dir/plain" save $command
  [[ $status -eq 1 && $err == *"is not a folder"* ]] || fail "save $command in a file: $status '$err'"
done

# A linked save file stays a link: the commands write through it to its target.
mkdir "$dir/synced" "$dir/linked"
ln -s "$dir/synced/haulhold.kv" "$dir/linked/main.kv"
run --data-dir "$dir/linked" save set CurrentLevel int 8
[[ $status -eq 0 && -L $dir/linked/main.kv && -f $dir/synced/haulhold.kv ]] || fail "set through a link: $status '$err'"
run --data-dir "$dir/linked" save show
[[ $out == *'"CurrentLevel"'* ]] || fail "show through a link: '$out'"

# Temporaries that killed runs left are swept once the folder is ours.
touch "$dir/.main.kv.tmp-999999-1-0"
run save set CurrentLevel int 3
[[ $status -eq 0 && ! -e $dir/.main.kv.tmp-999999-1-0 ]] || fail "stale temporary kept: $status '$err'"

# Writers in parallel each hold the folder in turn: every answered success is on disk.
for i in $(seq 1 40); do
  "$game" --data-dir "$dir" save set "parallel$i" int "$i" >"$dir/parallel$i" 2>&1 &
done
wait
run save show
lost=()
for i in $(seq 1 40); do
  if grep -q "^Set 'parallel$i'" "$dir/parallel$i"; then
    [[ $out == *"\"parallel$i\""* ]] || lost+=("$i")
  else
    grep -q "is using the data folder" "$dir/parallel$i" || fail "parallel set $i: $(cat "$dir/parallel$i")"
  fi
done
[[ ${#lost[@]} -eq 0 ]] || fail "parallel sets that answered success but are lost: ${lost[*]}"

# A running game holds its folder: a second game and the commands that change the
# folder say who has it. The game says when it runs, its signal handlers in place.
"$game" --data-dir "$dir" --headless --frames 100000000 >"$dir/out" 2>&1 &
pid=$!
for _ in $(seq 600); do grep -q "^Headless: " "$dir/out" && break; sleep 0.05; done
grep -q "^Headless: " "$dir/out" || fail "no readiness line: $(cat "$dir/out")"
run --headless --frames 1
[[ $status -eq 1 && $err == *"another game (pid $pid)"* && $(wc -l <<<"$err") -eq 1 ]] || fail "second game: $status '$err'"
run save set CurrentLevel int 4
[[ $status -eq 1 && $err == *"the game (pid $pid) is using the data folder"* ]] || fail "set while playing: $status '$err'"
run save reset
[[ $status -eq 1 && -e $dir/main.kv ]] || fail "reset while playing: $status '$err'"
# SIGTERM ends a headless run normally: the summary is printed and the status is 0.
kill -TERM $pid
wait $pid
status=$?
[[ $status -eq 0 ]] && grep -q "^Ran [0-9]* frames" "$dir/out" || fail "SIGTERM: status $status, $(tail -3 "$dir/out")"
run save set CurrentLevel int 4
[[ $status -eq 0 ]] || fail "set after the game: $status '$err'"

if [[ $failures -eq 0 ]]; then echo "save commands: all passed"; else exit 1; fi
