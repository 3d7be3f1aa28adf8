#!/usr/bin/env bash
# The window edition's libraries stay out of headless work: the command
# needs none of them, a headless run without captures and `check` load none
# of them (the dynamic loader's own list of every object it loads), a run
# that captures loads the window module at its first capture, and a binary
# without its module says so and goes on without it.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
bin="$build/tervanel"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "window module test: $*" >&2; exit 1; }
window_libraries='libSDL2|libGL|libEGL|libepoxy|libfreetype|libharfbuzz|libX11|libxcb|libwayland|libpulse|tervanel-window'

# The objects the dynamic loader loads for one command, one name a line.
loaded() {
  local log="$work/ld.$RANDOM"
  LD_DEBUG=files LD_DEBUG_OUTPUT="$log" "$@" >"$work/out.log" 2>&1 || true
  cat "$log".* | sed -n 's/^ *[0-9]*:[[:space:]]*file=\([^ ]*\) .*/\1/p' | sort -u
  rm -f "$log".*
}

needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf found no NEEDED entries in $bin"
if grep -Eq "$window_libraries|libSDL2_ttf|libSDL2_image" <<<"$needed"; then
  fail "$bin needs a window library: $(grep -E "$window_libraries" <<<"$needed" | tr '\n' ' ')"
fi

printf 'savedir fresh\nframe\n' >"$work/one-step.txt"
printf 'savedir fresh\nload Menu\nframe\nkey k\nframe\nexpect screenshot ScreenShoot0.png 3840 2160\n' \
  >"$work/capture.txt"

for command in "run --quiet $work/one-step.txt" "check"; do
  # shellcheck disable=SC2086
  objects=$(loaded "$bin" $command)
  grep -q 'libsqlite3' <<<"$objects" || fail "tervanel $command: no list of loaded objects: $objects"
  if grep -Eq "$window_libraries" <<<"$objects"; then
    fail "tervanel $command loaded: $(grep -E "$window_libraries" <<<"$objects" | tr '\n' ' ')"
  fi
done

objects=$(loaded "$bin" run --quiet "$work/capture.txt")
grep -q 'tervanel-window.so' <<<"$objects" || fail "a capture did not load the window module"
grep -q 'libSDL2' <<<"$objects" || fail "a capture did not load SDL: $objects"
grep -q 'scenario: 1 passed, 0 failed' "$work/out.log" || fail "the capture run: $(cat "$work/out.log")"

# The binary alone in a folder of its own (a hard link where the file system
# allows: /proc/self/exe names the link), its module missing.
mkdir "$work/alone"
ln "$bin" "$work/alone/tervanel" 2>/dev/null || cp "$bin" "$work/alone/tervanel"
missing="window module not found: $work/alone/tervanel-window.so"
status=0
"$work/alone/tervanel" run --content "$source_dir/content" "$work/capture.txt" >"$work/alone.log" 2>&1 ||
  status=$?
[ "$status" = 1 ] || fail "a capture without the module exited with $status: $(cat "$work/alone.log")"
grep -Fq "ScreenCapture: ScreenShoot0.png was not written: $missing." "$work/alone.log" ||
  fail "a capture without the module did not say why: $(cat "$work/alone.log")"
SDL_VIDEODRIVER=dummy "$work/alone/tervanel" play --quiet --content "$source_dir/content" \
  --save-dir "$work/alone-save" >"$work/play.log" 2>&1 || fail "play without the module: $(cat "$work/play.log")"
grep -Fq "tervanel play: $missing; playing the headless demo instead" "$work/play.log" ||
  fail "play without the module did not say why: $(cat "$work/play.log")"
echo "window module test: headless work loads no window library; captures load the module"
