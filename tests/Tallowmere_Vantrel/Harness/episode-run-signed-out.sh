#!/usr/bin/env bash
# Runs the built application's scripted episode run in a home without any
# agent tool and checks that it stops at the sign-in check: its lines in
# order, "Finished" last, one screenshot and no episode made.
# Usage: episode-run-signed-out.sh <application> <video> <work folder>
set -uo pipefail
app=$1 video=$2 work=$3

rm -rf "$work"
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/out"

status=0
env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  timeout --kill-after=10 120 "$app" --e2e "$video" "$work/out" || status=$?

log="$work/out/run.log"
echo "--- run.log"
cat "$log" 2>/dev/null
fail() { echo "FAIL: $*"; exit 1; }
[[ $status -eq 0 ]] || fail "the application ended with status $status"
[[ -f "$log" ]] || fail "no run.log"
expected=("Windows: " "First run sheet shown: true" "Claude Code at not found, sign-in notInstalled"
          "Claude Code isn't signed in, stopping" "Finished")
mapfile -t lines < <(cut -d' ' -f2- "$log")
[[ ${#lines[@]} -eq ${#expected[@]} ]] || fail "expected ${#expected[@]} lines, got ${#lines[@]}"
for i in "${!expected[@]}"; do
  [[ ${lines[$i]} == "${expected[$i]}"* ]] || fail "line $((i + 1)) isn't \"${expected[$i]}\""
done
shots=$(cd "$work/out" && ls *.png 2>/dev/null | tr '\n' ' ')
[[ $shots == "01-first-run.png " ]] || fail "screenshots: $shots"
[[ -z $(ls -A "$work/out/Episodes" 2>/dev/null) ]] || fail "an episode was made"
echo "signed-out episode run passed"
