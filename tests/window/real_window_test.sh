#!/usr/bin/env bash
# Starts the game in a real window under Xvfb, clicks the title's start button as a player
# would, and checks that the main scene is on screen: not blank, and not the title any more.
# Usage: real_window_test.sh FROSTVALE_BINARY CONTENT_DIR WORK_DIR
set -euo pipefail
bin=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/window_session.sh"
open_game_window "$bin" "$work"
import -window root "$work/title.png"

# Where the start button is: its canvas point from the title scene, through the letterbox of
# the window's size.
read -r cx cy < <(python3 - "$content/scenes/TitleScene.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
def walk(objs, ox, oy):
    for o in objs:
        x = ox + o.get("pos", [0, 0])[0]; y = oy + o.get("pos", [0, 0])[1]
        on = o.get("button", {}).get("onClick", "")
        if isinstance(on, str) and on.endswith(".PushStartButton"):
            print(360 + x, 640 - y); sys.exit(0)
        walk(o.get("children", []), x, y)
walk(doc["objects"], 0, 0)
sys.exit("no start button in the title scene")
PY
)
eval "$(xdotool getwindowgeometry --shell "$win")"
scale=$(python3 -c "print(min($WIDTH/720, $HEIGHT/1280))")
px=$(python3 -c "print(int(($WIDTH-720*$scale)/2 + $cx*$scale))")
py=$(python3 -c "print(int(($HEIGHT-1280*$scale)/2 + $cy*$scale))")
tap() {  # canvas x, y
  local x y
  x=$(python3 -c "print(int(($WIDTH-720*$scale)/2 + $1*$scale))")
  y=$(python3 -c "print(int(($HEIGHT-1280*$scale)/2 + $2*$scale))")
  xdotool mousemove --window "$win" "$x" "$y" click 1
}
xdotool mousemove --window "$win" "$px" "$py" click 1
# The loading bar fills for 6 s; the house advert offered at 5.5 s is closed as a player would.
sleep 7
import -window root "$work/advert.png"
tap 656 64
sleep 3
import -window root "$work/main.png"

colours=$(convert "$work/main.png" -format %k info:)
difference=$(compare -metric AE "$work/title.png" "$work/main.png" null: 2>&1 || true)
echo "main scene screenshot: $colours colours, $difference pixels differ from the title"
[[ $colours -gt 8 ]] || { echo "the screen is blank"; exit 1; }
[[ ${difference%% *} -gt 10000 ]] || { echo "the title is still on screen"; exit 1; }
grep -q . "$work/save/SaveFile.sav" || { echo "the main scene did not start (no save file)"; exit 1; }
