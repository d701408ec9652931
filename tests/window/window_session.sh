# Sourced by the window tests: open_game_window BIN WORK [GAME OPTIONS...] starts a virtual
# screen of a phone's shape, the game in a real window on it (saves in WORK/save), and sets
# `win` to the window's id. Both are stopped when the test's shell exits.
open_game_window() {
  local bin=$1 work=$2
  shift 2
  # Xvfb picks a free display itself and says which.
  exec 3<> >(:)
  Xvfb -displayfd 3 -screen 0 540x960x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  local number
  read -r -t 20 number <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  game=
  trap 'if [[ -n $game ]]; then kill "$game" 2>/dev/null || true; fi; kill "$xvfb" 2>/dev/null || true' EXIT
  export DISPLAY=:$number SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
  # Desktop libraries (the GL driver, D-Bus) keep memory until exit; that is not the game's leak.
  export ASAN_OPTIONS=detect_leaks=0
  local ready=
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && { ready=1; break; }; sleep 0.1; done
  [[ -n $ready ]] || { echo "the virtual screen :$number never answered"; cat "$work/xvfb.log"; exit 1; }

  # On a loaded machine a new client is now and then refused by a virtual screen that has
  # just started; the game then says it cannot open its window and exits. Such a start is
  # tried again, twice at most.
  win=
  local attempt
  for attempt in 1 2 3; do
    "$bin" --save-dir "$work/save" "$@" >"$work/game.log" 2>&1 &
    game=$!
    for _ in $(seq 100); do
      win=$(timeout 2 xdotool search --onlyvisible --name Frostvale 2>/dev/null | head -1 || true)
      [[ -n $win ]] && break
      kill -0 "$game" 2>/dev/null || break
      sleep 0.1
    done
    [[ -n $win ]] && break
    kill -0 "$game" 2>/dev/null && break  # running, but no window: that is the game's fault
    grep -q "cannot open the window" "$work/game.log" || break
    echo "attempt $attempt: $(cat "$work/game.log")"
    sleep 1
  done
  [[ -n $win ]] || { echo "no game window appeared"; cat "$work/game.log"; exit 1; }
  sleep 1
}
