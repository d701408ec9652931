#!/usr/bin/env bash
# In a real window under Xvfb, on the window's own clock: a short press on the letter opens it,
# and a finger held on it outlines the view's hotspots for a moment and opens nothing.
# Usage: hold_window_test.sh FROSTVALE_BINARY WORK_DIR
set -euo pipefail
bin=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
# A game past its opening and its how-to board, played headless on the same save folder.
cat >"$work/prepare.fvs" <<'FVS'
tap @PushStartButton
wait 6.5
tap @PushopenBtn
tap @PushopenBtn2
wait 2.5
tap @Pushhowto
FVS
"$bin" --headless --save-dir "$work/save" --ads nofill --script "$work/prepare.fvs"

source "$(dirname "$0")/window_session.sh"
open_game_window "$bin" "$work"
eval "$(xdotool getwindowgeometry --shell "$win")"
# A canvas point in window pixels, through the letterbox.
at() {
  python3 -c "s = min($WIDTH / 720, $HEIGHT / 1280)
print(int(($WIDTH - 720 * s) / 2 + $1 * s), int(($HEIGHT - 1280 * s) / 2 + $2 * s))"
}
tap() { read -r x y < <(at "$1" "$2"); xdotool mousemove --window "$win" "$x" "$y" click 1; }
# The view's pixels only: the banner advert below it moves by itself.
view() { import -window "$win" -crop "${WIDTH}x$((HEIGHT * 900 / 1280))+0+$((HEIGHT * 140 / 1280))" +repage "$work/$1.png"; }
differ() { compare -metric AE -fuzz 2% "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }

# Continue from the title; the house advert offered on the way is closed as a player would.
tap 360 970
sleep 7.5
tap 656 64
sleep 2
view before
read -r lx ly < <(at 360 360)

xdotool mousemove --window "$win" "$lx" "$ly" mousedown 1
sleep 0.9
view held
xdotool mouseup 1
sleep 2.2
view after
held=$(differ before held)
after=$(differ before after)
echo "held for 0.9 s: $held pixels outlined; 2.2 s after the release: $after pixels differ"
[[ ${held%.*} -gt 2000 ]] || { echo "the hold outlined nothing"; exit 1; }
[[ ${after%.*} -lt 200 ]] || { echo "the hold tapped something, or its outlines stayed"; exit 1; }

xdotool mousemove --window "$win" "$lx" "$ly" mousedown 1
sleep 0.15
xdotool mouseup 1
sleep 1
view tapped
tapped=$(differ before tapped)
echo "a 0.15 s press: $tapped pixels differ"
[[ ${tapped%.*} -gt 2000 ]] || { echo "a short press did not open the letter"; exit 1; }
