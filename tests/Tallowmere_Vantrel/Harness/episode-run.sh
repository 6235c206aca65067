#!/usr/bin/env bash
# Runs the built application's scripted episode run over a generated video
# with the real engine and the stand-in agent signed in as Claude Code (in a
# home of its own), and checks run.log: import, set-up, planning ending in
# "Done", the editor checks (a clip opened, playback at its pace, the edits,
# the live drag, a hand-set framing that followed the moving test card), two
# clips rendered on demand and found on disk, no errors in clips.json or
# copy.json after the edits, and "Finished" last. Other lines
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

# The editor checks must show each edit took effect: a line that found
# nothing to check (no playback, no captions) fails.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 >= b + 0) }'; }
playback=()
for line in "${lines[@]}"; do
  [[ $line =~ ^Playback\ (c[0-9]+):\ at\ ([0-9.]+)\ of\ ([0-9.]+)\ s,\ playing\ (true|false)$ ]] &&
    playback+=("${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}")
done
(( ${#playback[@]} == 3 )) || fail "${#playback[@]} playback lines, expected one for each of the 3 test clips"
read -r shortest _ <<< "${playback[1]}"
for i in 0 1 2; do
  read -r id at length playing <<< "${playback[$i]}"
  # The second test clip is the shortest; the first or third may be it too.
  if [[ $id == "$shortest" ]]; then
    # The shortest clip plays to its end and stops there.
    [[ $playing == false ]] && at_least "$at" "$(awk -v l="$length" 'BEGIN { print l - 0.5 }')" ||
      fail "the shortest clip didn't play to its end: at $at of $length s, playing $playing"
  else
    # About 3 s of playing at about the clip's own pace: on by 2 s at least,
    # and a clip longer than 4.5 s still playing, not run through at speed.
    at_least "$at" 2 || fail "playback didn't advance at its pace: at $at of $length s"
    if at_least "$length" 4.5; then
      [[ $playing == true ]] && at_least 4.5 "$at" ||
        fail "playback ran ahead of its pace: at $at of $length s after about 3 s, playing $playing"
    fi
  fi
done
edits=$(printf '%s\n' "${lines[@]}" | grep -m1 '^After edits: ')
[[ $edits =~ ^After\ edits:\ StylePatch\(.*captionY:\ 0\.22,.*\),\ ([0-9]+)\ text,\ still\ playing\ (true|false)$ ]] ||
  fail "the captions' move isn't in the clip's style: $edits"
(( BASH_REMATCH[1] >= 1 )) || fail "the added text isn't in the clip: $edits"
drag=$(printf '%s\n' "${lines[@]}" | grep -m1 '^Live drag: ')
[[ $drag =~ ^Live\ drag:\ captions\ at\ ([0-9.]+),\ 0\.60\ while\ dragging,\ ([0-9.]+)\ after\ letting\ go\ without\ saving$ ]] ||
  fail "the captions didn't follow the drag: $drag"
[[ ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" && ${BASH_REMATCH[1]} != 0.60 ]] ||
  fail "letting go without saving didn't put the captions back: $drag"
# The edits reached the episode's clips.json, not only the open editor.
grep -q '"caption_y": 0.22' "$work"/out/Episodes/*/clips.json || fail "clips.json doesn't hold the captions' move"
grep -q '"texts": \[$' "$work"/out/Episodes/*/clips.json || fail "clips.json holds no added text"
# Every hand-set framing was followed: a follow that found nothing leaves no
# framing or only the point it started from.
reframes=0
for line in "${lines[@]}"; do
  [[ $line == "Reframe: "* ]] || continue
  reframes=$((reframes + 1))
  [[ $line =~ ^Reframe:\ ([0-9]+)\ hand-set\ framing,\ ([0-9]+)\ points\ followed\. ]] &&
    (( BASH_REMATCH[1] >= 1 && BASH_REMATCH[2] >= 3 )) || fail "nothing was followed: $line"
done
(( reframes >= 1 )) || fail "no reframe line"
# The video's test card moves right by 14 px a second across 320: the
# followed crop's centre must go right with it (a third of its pace at least,
# the path being smoothed) and keep its height, for a second or more.
path=$(awk '
  /"path": \[$/ { inside = 1; n = 0; next }
  inside && /^ *\]/ { if (n) print t0, x0, y0, t, x, y; exit }
  inside && /"t":/ { gsub(/,/, "", $2); t = $2 }
  inside && /"x":/ { gsub(/,/, "", $2); x = $2 }
  inside && /"y":/ { gsub(/,/, "", $2); y = $2; if (!n++) { t0 = t; x0 = x; y0 = y } }
' "$work"/out/Episodes/*/clips.json)
[[ -n $path ]] || fail "clips.json holds no followed path"
read -r t0 x0 y0 t1 x1 y1 <<< "$path"
awk -v t0="$t0" -v x0="$x0" -v y0="$y0" -v t1="$t1" -v x1="$x1" -v y1="$y1" 'BEGIN {
  dy = y1 - y0; if (dy < 0) dy = -dy
  exit !(t1 - t0 >= 1 && x1 - x0 >= (t1 - t0) * 14 / 320 / 3 && dy <= 0.05) }' ||
  fail "the followed crop didn't move with the test card: centre ($x0, $y0) at $t0 s to ($x1, $y1) at $t1 s"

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
