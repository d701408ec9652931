#!/usr/bin/env bash
# Measures the game in a real window beside a minimal SDL2 program, under an X server of its
# own: start-up, still screens, the loading bar, taps and peak memory. Prints a table.
#
#   bench/window/run.sh [options of measure.py]     e.g. --runs 3, --only de
#
# FV_SOURCE picks the source tree to build and measure (default: this checkout); the game is
# built in Release in $FV_SOURCE/build-bench, the minimal program beside it.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "${FV_SOURCE:-$here/../..}" && pwd)"
build="$source_dir/build-bench"

for tool in Xvfb xdotool cmake ninja cc pkg-config python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is missing (apt-get install xvfb xdotool cmake ninja-build gcc pkg-config python3)" >&2
    exit 1
  fi
done

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFV_TESTS=OFF >/dev/null
fi
ninja -C "$build" frostvale >/dev/null
# shellcheck disable=SC2046
cc -std=c11 -O2 -Wall -Wextra -Werror -o "$build/minimal_sdl" "$here/minimal_sdl.c" \
  $(pkg-config --cflags --libs sdl2)

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1200x2000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
if [[ ! -s "$work/display" ]]; then
  echo "run.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
display=":$(tr -d '\n' <"$work/display")"

echo "source $source_dir, display $display, $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
python3 "$here/measure.py" --game "$build/frostvale" --minimal "$build/minimal_sdl" \
  --source "$source_dir" --display "$display" "$@"
