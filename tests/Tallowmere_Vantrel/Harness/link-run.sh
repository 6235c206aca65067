#!/usr/bin/env bash
# Runs the built application's scripted link run against the stand-in
# downloader (placed as already fetched tools) in a home of its own, and
# checks its log: a new episode reported, "Finished" last.
# Usage: link-run.sh <application> <stand-in downloader> <stand-in engine> <media folder> <work folder>
set -uo pipefail
app=$1 standin=$2 engine=$3 media=$4 work=$5

rm -rf "$work"
mkdir -p "$work/home" "$work/config" "$work/data/Vantrel/Tools" "$work/cache" "$work/out"
for name in yt-dlp_linux yt-dlp_linux_aarch64; do
  install -m 0755 "$standin" "$work/data/Vantrel/Tools/$name"
done
printf '#!/bin/sh\necho "deno 2.1.4 (stand-in)"\n' > "$work/data/Vantrel/Tools/deno"
chmod 0755 "$work/data/Vantrel/Tools/deno"

status=0
env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 VANTREL_ENGINE="$engine" \
  STANDIN_VIDEO="$media/no-audio.mp4" STANDIN_AUDIO="$media/audio-only.m4a" \
  timeout --kill-after=10 240 "$app" --e2e-link https://example.com/watch/ok "$work/out" || status=$?

log="$work/out/link.log"
echo "--- link.log"
cat "$log" 2>/dev/null
fail() { echo "FAIL: $*"; exit 1; }
[[ $status -eq 0 ]] || fail "the application ended with status $status"
[[ -f "$log" ]] || fail "no link.log"
grep -q ' Tools installed before: true$' "$log" || fail "the placed tools weren't seen"
grep -q ' Picked ' "$log" || fail "no size was picked"
grep -q ' Episode "A/B: Talk" at .*sound true, awaiting setup true$' "$log" || fail "no episode reported"
[[ $(tail -n 1 "$log" | cut -d' ' -f2-) == "Finished" ]] || fail "the last line isn't Finished"
ls "$work/out/Episodes"/*/project.json > /dev/null 2>&1 || fail "no episode folder under the output folder"
echo "link run passed"
