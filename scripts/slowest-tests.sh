#!/usr/bin/env bash
# Prints the slowest tests of the last ctest run in a build folder, from the
# times ctest keeps for scheduling its next run.
set -euo pipefail
build=${1:?usage: slowest-tests.sh <build folder> [count]}
count=${2:-10}
costs="$build/Testing/Temporary/CTestCostData.txt"
[[ -f "$costs" ]] || exit 0
echo "Slowest tests (seconds):"
# Each line until the "---" separator: <name> <runs> <average seconds>.
awk '/^---/ {exit} NF == 3 {printf "%8.1f  %s\n", $3, $1}' "$costs" | sort -rn | head -n "$count"
