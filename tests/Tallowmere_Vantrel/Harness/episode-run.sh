#!/usr/bin/env bash
# Runs the built application's scripted episode run over a generated video
# with the real engine and the stand-in agent signed in as Claude Code (in a
# home of its own), and checks run.log: import, set-up, planning ending in
# "Done", the editor checks (a clip opened, the edits, the live drag and the
# reframe line), two clips rendered on demand and found on disk, no errors in
# clips.json or copy.json after the edits, and "Finished" last. Other lines
# the run writes between these (status lines, playback) may come and go.
# Usage: episode-run.sh <application> <engine> <stand-in agent> <video> <work folder>
set -uo pipefail
app=$1 engine=$2 agent=$3 video=$4 work=$5

rm -rf "$work"
mkdir -p "$work/home/.local/bin" "$work/config" "$work/data" "$work/cache" "$work/out"
install -m 0755 "$agent" "$work/home/.local/bin/claude"

status=0
env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 VANTREL_ENGINE="$engine" \
  STANDIN_SIGNED_IN=1 STANDIN_PLAN=max STANDIN_WRITE=1 \
  timeout --kill-after=10 500 "$app" --e2e "$video" "$work/out" || status=$?

log="$work/out/run.log"
echo "--- run.log"
cat "$log" 2>/dev/null
fail() { echo "FAIL: $*"; exit 1; }
[[ $status -eq 0 ]] || fail "the application ended with status $status"
[[ -f "$log" ]] || fail "no run.log"
mapfile -t lines < <(cut -d' ' -f2- "$log")

# The lines that must appear, in this order, each matched as a whole.
name=$(basename "$video")
expected=(
  "Windows: .*"
  "First run sheet shown: true"
  "Claude Code at $work/home/\.local/bin/claude, sign-in signedIn\(max\)"
  "Imported ${name//./\\.} into $work/out/Episodes/.*"
  "Pressed Get clips"
  "[0-9]+s Done: [0-9]+ clips planned, copy written"
  "Opened c[0-9]+, [0-9.]+ s after cuts\. Clip styles: .*"
  "After edits: .*"
  "Live drag: captions at .*"
  "Reframe: .*"
  "Left the episode: editor closed"
  "Rendered (c[0-9]+), (c[0-9]+) on demand in [0-9]+ s: ok"
)
next=0
rendered=()
for line in "${lines[@]}"; do
  [[ $line == *"Problem shown: "* ]] && fail "a problem was shown: $line"
  [[ $line == "Editor didn't open "* ]] && fail "$line"
  (( next < ${#expected[@]} )) || break
  if [[ $line =~ ^${expected[$next]}$ ]]; then
    (( next == ${#expected[@]} - 1 )) && rendered=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
    next=$((next + 1))
  fi
done
(( next == ${#expected[@]} )) || fail "no line \"${expected[$next]}\" after the ones before it"

# The file checks: both rendered clips have a render on disk.
for id in "${rendered[@]}"; do
  printf '%s\n' "${lines[@]}" | grep -Eq "^$id rendered [0-9.]+ s span, [0-9.]+ (kB|MB): " \
    || fail "clip $id isn't shown rendered with a file"
  [[ -s $(echo "$work"/out/Episodes/*/renders/"$id".mp4) ]] || fail "no render file for $id"
done
printf '%s\n' "${lines[@]}" | grep -qx "clips.json errors: 0" || fail "clips.json has errors"
printf '%s\n' "${lines[@]}" | grep -qx "copy.json errors: 0" || fail "copy.json has errors"
[[ ${lines[-1]} == "Finished" ]] || fail "the last line isn't Finished"
echo "episode run passed"
