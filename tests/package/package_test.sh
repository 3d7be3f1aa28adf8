#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root with dpkg-deb -x
# (nothing is installed on the machine), and runs the unpacked game there:
# --version, check on its own content, a headless scenario, and a few window
# frames under SDL's dummy video driver. Also validates the desktop entry,
# the AppStream metainfo and the icons.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $work/out"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libsdl2 libsqlite3 libsodium fonts-dejavu-core fonts-noto-core; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin/tervanel"
share="$root/usr/share"
[ -x "$bin" ] || fail "no usr/bin/tervanel in the package"
[ -f "$root/usr/bin/tervanel-window.so" ] || fail "no window module beside usr/bin/tervanel"
[ -f "$share/tervanel/content/scenes/Menu.json" ] || fail "no content in usr/share/tervanel/content"
[ -f "$share/doc/tervanel/README.md" ] || fail "no README in usr/share/doc/tervanel"

# The unpacked binary, with no setting pointing anywhere, uses the content
# beside it, not the source tree it was built from.
export -n TERVANEL_CONTENT_DIR TERVANEL_SAVE_DIR 2>/dev/null || true
unset TERVANEL_CONTENT_DIR TERVANEL_SAVE_DIR
cd "$work"
"$bin" --version | grep -Eq '^tervanel [0-9]+\.[0-9]+\.[0-9]+ \(commit [0-9a-z-]+\)$' ||
  fail "--version printed: $("$bin" --version)"
"$bin" check --help | grep -Fq "else $share/tervanel/content)" ||
  fail "check --help does not name the installed content: $("$bin" check --help | grep -F content)"
"$bin" check >"$work/check.log" 2>&1 || { cat "$work/check.log" >&2; fail "check failed"; }
"$bin" run --quiet --save-dir "$work/save" "$share/tervanel/content/scenarios/demo.txt" \
  >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "the demo scenario failed"; }
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" play --quiet --frames 30 \
  --save-dir "$work/play-save" >"$work/play.log" 2>&1 ||
  { cat "$work/play.log" >&2; fail "play --frames failed"; }
# It played in a window, through the module beside it, not the headless demo.
if grep -Fq "playing the headless demo instead" "$work/play.log"; then
  cat "$work/play.log" >&2
  fail "play opened no window"
fi

desktop-file-validate "$share/applications/tervanel.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$share/metainfo/org.tervanel.Tervanel.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "metainfo invalid"; }
for size in 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/tervanel.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon $icon is ${w}x${h}"
done
echo "package test: $(basename "$deb") unpacked and played"
