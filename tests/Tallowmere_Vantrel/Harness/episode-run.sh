#!/usr/bin/env bash
# Runs the built application's scripted episode run over a generated video
# with the real engine and the stand-in agent signed in as Claude Code (in a
# home of its own), and checks run.log: import, set-up, planning ending in
# "Done", the editor checks (a clip opened, playback at its pace, the edits
# made while the clip plays from its play button with a word cut in the
# transcript, the clip playing on, the live drag, a hand-set framing that
# followed the speaker's drifting face), three clips rendered on demand (the
# edited one among them) and found on disk, no errors in clips.json or
# copy.json after the edits, and "Finished" last. Then the rendered files:
# sound and picture as long as each other and as the clip after its cuts, the
# cut word gone from the edited clip's render, the hook shown, the captions
# burned where the style puts them, and the face, which sits on one side of
# the source, in the middle of every clip. Other lines the run writes between
# these (status lines, playback) may come and go.
# Usage: episode-run.sh <application> <engine> <stand-in agent> <face finder> <video> <work folder>
set -uo pipefail
app=$1 engine=$2 agent=$3 finder=$4 video=$5 work=$6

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
  "Rendered (c[0-9]+), (c[0-9]+), (c[0-9]+) on demand in [0-9]+ s: ok"
)
next=0
rendered=()
for line in "${lines[@]}"; do
  [[ $line == *"Problem shown: "* ]] && fail "a problem was shown: $line"
  [[ $line == "Editor didn't open "* ]] && fail "$line"
  (( next < ${#expected[@]} )) || break
  if [[ $line =~ ^${expected[$next]}$ ]]; then
    (( next == ${#expected[@]} - 1 )) && rendered=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}")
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
# The edits are made while the clip plays, started from the play button,
# and a word is cut by a click in the transcript; the clip plays on.
press=$(printf '%s\n' "${lines[@]}" | grep -m1 '^Play button: ')
[[ $press =~ ^Play\ button:\ playing\ true\ at\ ([0-9.]+)\ s$ ]] || fail "the play button didn't start the clip: $press"
cut=$(printf '%s\n' "${lines[@]}" | grep -m1 '^Cut ')
[[ $cut =~ ^Cut\ the\ word\ \" ]] || fail "no word was cut in the transcript: $cut"
edits=$(printf '%s\n' "${lines[@]}" | grep -m1 '^After edits: ')
[[ $edits =~ ^After\ edits:\ StylePatch\(.*captionY:\ 0\.22,.*\),\ ([0-9]+)\ text,\ ([0-9]+)\ cut,\ still\ playing\ (true|false)$ ]] ||
  fail "the captions' move isn't in the clip's style: $edits"
(( BASH_REMATCH[1] >= 1 )) || fail "the added text isn't in the clip: $edits"
(( BASH_REMATCH[2] >= 1 )) || fail "the cut word isn't cut from the clip: $edits"
[[ ${BASH_REMATCH[3]} == true ]] || fail "playback stopped after the edits: $edits"
drag=$(printf '%s\n' "${lines[@]}" | grep -m1 '^Live drag: ')
[[ $drag =~ ^Live\ drag:\ captions\ at\ ([0-9.]+),\ 0\.60\ while\ dragging,\ ([0-9.]+)\ after\ letting\ go\ without\ saving$ ]] ||
  fail "the captions didn't follow the drag: $drag"
[[ ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" && ${BASH_REMATCH[1]} != 0.60 ]] ||
  fail "letting go without saving didn't put the captions back: $drag"
# The edits reached the episode's clips.json, not only the open editor.
grep -q '"caption_y": 0.22' "$work"/out/Episodes/*/clips.json || fail "clips.json doesn't hold the captions' move"
grep -q '"texts": \[$' "$work"/out/Episodes/*/clips.json || fail "clips.json holds no added text"
grep -q '"removed": \[$' "$work"/out/Episodes/*/clips.json || fail "clips.json holds no cut"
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
# The video's face moves right by 5 px a second across 320, its centre at
# (50 + 5 t) / 320 of the width at t s of the source: the followed crop's
# centre must start and end on it (within 0.05 of the width), go right with
# it (a third of its pace at least, the path being smoothed) and keep its
# height, for a second or more. A framing that ignored the face follows
# whatever the middle of the picture holds. Without the portrait in the test
# media the video has no face (a grey square moves in its place, where no
# framing starts): only the pace is checked then.
face=0; [[ -f $(dirname "$video")/astronaut.png ]] && face=1
path=$(awk '
  /"path": \[$/ { inside = 1; n = 0; next }
  inside && /^ *\]/ { if (n) print t0, x0, y0, t, x, y; exit }
  inside && /"t":/ { gsub(/,/, "", $2); t = $2 }
  inside && /"x":/ { gsub(/,/, "", $2); x = $2 }
  inside && /"y":/ { gsub(/,/, "", $2); y = $2; if (!n++) { t0 = t; x0 = x; y0 = y } }
' "$work"/out/Episodes/*/clips.json)
[[ -n $path ]] || fail "clips.json holds no followed path"
read -r t0 x0 y0 t1 x1 y1 <<< "$path"
awk -v face="$face" -v t0="$t0" -v x0="$x0" -v y0="$y0" -v t1="$t1" -v x1="$x1" -v y1="$y1" 'BEGIN {
  dy = y1 - y0; if (dy < 0) dy = -dy
  on = 1
  for (i = 0; i < 2; ++i) {
    t = i ? t1 : t0; x = i ? x1 : x0; d = x - (50 + 5 * t) / 320
    if (face && (d > 0.05 || d < -0.05)) on = 0
  }
  exit !(on && t1 - t0 >= 1 && x1 - x0 >= (t1 - t0) * 5 / 320 / 3 && dy <= 0.05) }' ||
  fail "the followed crop didn't stay on the face: centre ($x0, $y0) at $t0 s to ($x1, $y1) at $t1 s"

# The file checks: the rendered clips have a render on disk.
for id in "${rendered[@]}"; do
  printf '%s\n' "${lines[@]}" | grep -Eq "^$id rendered [0-9.]+ s span, [0-9.]+ (kB|MB): " \
    || fail "clip $id isn't shown rendered with a file"
  [[ -s $(echo "$work"/out/Episodes/*/renders/"$id".mp4) ]] || fail "no render file for $id"
done

# What the user gets in the rendered files. Sound and picture last as long as
# each other and as the clip after its cuts; the edited clip's render is
# shorter than the clip was before its word was cut.
duration() { ffprobe -v error -select_streams "$1:0" -show_entries stream=duration -of csv=p=0 "$2"; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { x = a - b; if (x < 0) x = -x; exit !(x <= d) }'; }
edited=${rendered[2]}
opened=$(printf '%s\n' "${lines[@]}" | grep -m1 -E "^Opened $edited, " | sed -E 's/^Opened [^,]+, ([0-9.]+) s after cuts.*/\1/')
for id in "${rendered[@]}"; do
  file=$(echo "$work"/out/Episodes/*/renders/"$id".mp4)
  lasts=$(printf '%s\n' "${lines[@]}" | grep -m1 -E "^$id lasts " | cut -d' ' -f3)
  [[ -n $lasts ]] || fail "no length after cuts for $id"
  picture=$(duration v "$file") sound=$(duration a "$file")
  [[ -n $picture && -n $sound ]] || fail "$id's render lacks picture or sound"
  near "$picture" "$sound" 0.1 || fail "$id's picture lasts $picture s, its sound $sound s"
  near "$picture" "$lasts" 0.1 || fail "$id's render lasts $picture s, the clip after its cuts $lasts s"
done
shortened=$(printf '%s\n' "${lines[@]}" | grep -m1 -E "^$edited lasts " | cut -d' ' -f3)
[[ -n $opened ]] && at_least "$opened" "$(awk -v l="$shortened" 'BEGIN { print l + 0.1 }')" ||
  fail "the render of $edited ($shortened s) doesn't show the cut word (the clip was $opened s)"

# Captions and hook burned in, read from the pixels: the hook's box and the
# captions' highlighted word are in the accent yellow. Frames are read 2.5 a
# second at 108 x 192, and each row counts its accent pixels; the hook is the
# band near the top whose rows are nearly all accent, the captions the
# densest 8-row window outside it. Captions sit where the style puts them:
# the edited clip's at 0.22 of the height once the hook is gone (below the
# hook while it shows), the others' at the lower place, 0.64.
# One line a frame: "<seconds> <hook 0|1> <captions centre, share of the height> <accent pixels there>".
read_frames() {
  ffmpeg -v error -i "$1" -vf fps=2.5,scale=108:192:flags=area -f rawvideo -pix_fmt rgb24 - |
    od -An -v -tu1 -w324 |
    awk '{ n = 0; for (i = 1; i < NF; i += 3) if ($i > 220 && $(i+1) > 165 && $(i+1) < 235 && $(i+2) > 20 && $(i+2) < 120) n++; print n }' |
    awk '{ r = (NR - 1) % 192; c[r] = $1 }
      r == 191 {
        first = -1; last = -1
        for (k = 10; k < 60; ++k) if (c[k] >= 40) { if (first < 0) first = k; last = k }
        hook = (first >= 0 && last - first >= 8) ? 1 : 0
        best = -1; at = 0
        for (k = 0; k + 8 <= 192; ++k) {
          s = 0
          for (j = k; j < k + 8; ++j) if (!hook || j < first - 1 || j > last + 1) s += c[j]
          if (s > best) { best = s; at = k }
        }
        printf "%.1f %d %.3f %d\n", int((NR - 1) / 192) / 2.5, hook, (at + 4) / 192, best
      }'
}
for id in "${rendered[@]}"; do
  file=$(echo "$work"/out/Episodes/*/renders/"$id".mp4)
  frames=0 placed=0 misplaced="" opening=""
  while read -r t hook centre amount; do
    [[ -z $opening ]] && opening=$hook
    frames=$((frames + 1))
    # The grey picture has no accent pixels: a frame with a few shows no
    # captions (between lines, or a line without its highlighted word).
    if (( amount < 14 )); then
      :
    elif [[ $id != "$edited" ]]; then
      near "$centre" 0.64 0.04 && { placed=$((placed + 1)); continue; }
    elif [[ $hook == 1 ]]; then
      at_least "$centre" 0.28 && { placed=$((placed + 1)); continue; }
    else
      # A line that began below the hook may end there.
      { near "$centre" 0.22 0.04 || near "$centre" 0.33 0.04; } && { placed=$((placed + 1)); continue; }
    fi
    misplaced+=" $t s: $centre ($amount)"
  done < <(read_frames "$file")
  [[ $opening == 1 ]] || fail "$id's render shows no hook at its start"
  (( frames > 0 && placed * 3 >= frames * 2 )) ||
    fail "$id's captions aren't burned where its style puts them: $placed of $frames frames;$misplaced"
  echo "$id: hook shown, captions in place in $placed of $frames frames"
done
# The speaker's face, on the left of the source, is in the middle of each
# rendered clip: found by OpenCV's own cascade in most frames read (in the
# edited clip, whose moved captions and added text cover the forehead for a
# while, in a third of them), its centre within a tenth of the width of the
# middle. A crop that ignores the face cuts it off wholly. Without the
# portrait the video has no face to look for.
if (( face )); then
  for id in "${rendered[@]}"; do
    file=$(echo "$work"/out/Episodes/*/renders/"$id".mp4)
    read -r frames found centred off < <("$finder" "$file" 2 | awk '
      { n++ } $2 > 0 { f++; x = $3 - 0.5; if (x < 0) x = -x; if (x <= 0.1) c++; else o = o " " $1 " s: " $3 }
      END { printf "%d %d %d%s\n", n, f, c, (o == "" ? "" : " off at" o) }')
    share=2; [[ $id == "$edited" ]] && share=1
    (( frames > 0 && found * 3 >= frames * share )) || fail "$id's render shows the speaker's face in $found of $frames frames"
    (( centred * 10 >= found * 9 )) || fail "$id's render doesn't keep the face in the middle: $centred of $found frames${off:+, $off}"
    echo "$id: face in the middle in $centred of $frames frames"
  done
else
  echo "no portrait in the test media: the face check is left out"
fi
printf '%s\n' "${lines[@]}" | grep -qx "clips.json errors: 0" || fail "clips.json has errors"
printf '%s\n' "${lines[@]}" | grep -qx "copy.json errors: 0" || fail "copy.json has errors"
[[ ${lines[-1]} == "Finished" ]] || fail "the last line isn't Finished"
echo "episode run passed"
