#!/usr/bin/env bash
# The game in a real window, played as a person plays it: starts the optimised
# game in an SDL window on a virtual X display, moves the pointer and clicks
# with real input events (XTest, through xdotool) and checks the window's
# picture: the main menu, the click that opens the single-player menu, a
# resized window that keeps the whole picture letterboxed (and the pointer on
# it), and full screen, which letterboxes and crops nothing; and that the
# game prints nothing on the console. Skipped, with a line that says why,
# where no virtual display can start.
#   tests/window/RealWindowTest.sh GAME DATA_FOLDER OUT_FOLDER
# GAME is the optimised zrn2main, DATA_FOLDER a demo data folder of its own (a
# game instance per folder); the screenshots and the game's log go to
# OUT_FOLDER.
set -u
game="$1"
data="$2"
out="$3"
name="window test"
mkdir -p "$out"
rm -f "$out"/*.png

for tool in Xvfb xdotool import convert compare; do
  if ! command -v "$tool" > /dev/null; then
    echo "$name: skipped: $tool is not installed (scripts/setup installs it)"
    exit 0
  fi
done

# The virtual display picks a free number itself and writes it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$out/display" > "$out/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do [ -s "$out/display" ] && break; sleep 0.1; done
if [ ! -s "$out/display" ]; then
  kill "$xvfb" 2> /dev/null
  echo "$name: skipped: no virtual display could start (see $out/xvfb.log)"
  exit 0
fi
export DISPLAY=":$(tr -dc '0-9' < "$out/display")"

pid=""
stop_game() {
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2> /dev/null
  for _ in $(seq 1 20); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  pid=""
}
finish() {
  stop_game
  kill -TERM "$xvfb" 2> /dev/null
  wait "$xvfb" 2> /dev/null
}
trap finish EXIT

fail() {
  echo "$name: FAILED: $*; the screenshots and the game's log are in $out"
  exit 1
}

# Starts the game on its main menu with the given video setting.
start_game() {
  (cd "$data" && ZARN2_VIDEO="$1" ZARN2_LOG=on exec "$game" +nomovie) > "$out/game-$1.log" 2>&1 &
  pid=$!
}

# The game's window, found by its title: the game's name.
window() { xdotool search --onlyvisible --name '^Zarnholt 2$' 2> /dev/null | head -n 1; }

# The window's picture as OUT_FOLDER/NAME.png, and the game's picture in it
# scaled back to 800 x 600 from its letterboxed place as NAME-picture.png.
shot() {
  import -window "$(window)" "$out/$1.png" 2> /dev/null || return 1
  place 0 0
  convert "$out/$1.png" -crop "${pw}x${ph}+${px0}+${py0}" +repage -resize '800x600!' "$out/$1-picture.png"
}

# The mean colour "r g b" (0-255) of a rectangle W x H at X, Y of a shot.
colour() {
  convert "$out/$1.png" -crop "$2x$3+$4+$5" +repage -scale '1x1!' \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info: 2> /dev/null
}

# Whether a colour "r g b" is within 12 of the expected one in each channel.
near() {
  local r g b
  read -r r g b <<< "$1"
  [ -n "$b" ] && [ $((r - $2)) -le 12 ] && [ $(($2 - r)) -le 12 ] && [ $((g - $3)) -le 12 ] &&
    [ $(($3 - g)) -le 12 ] && [ $((b - $4)) -le 12 ] && [ $(($4 - b)) -le 12 ]
}

# The window's size and the picture's place in it (4:3, centred), then the
# window pixel of the picture pixel X, Y, in PX and PY.
place() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$(window)")"
  pw=$WIDTH
  ph=$((WIDTH * 3 / 4))
  if [ "$ph" -gt "$HEIGHT" ]; then ph=$HEIGHT; pw=$((HEIGHT * 4 / 3)); fi
  px0=$(((WIDTH - pw) / 2))
  py0=$(((HEIGHT - ph) / 2))
  PX=$((px0 + ($1 * 2 + 1) * pw / 1600))
  PY=$((py0 + ($2 * 2 + 1) * ph / 1200))
}

point() { place "$1" "$2"; xdotool mousemove --window "$(window)" "$PX" "$PY"; sleep 0.2; }
click() { point "$1" "$2"; xdotool click 1; sleep 0.5; }

# How many pixels of two 800 x 600 pictures differ by more than a quarter of
# full brightness, outside the main menu's moving centre: scaling smooths the
# edges of a letterboxed picture (some ten thousand), a cut or shifted one
# differs nearly everywhere (a picture an eighth smaller: over a hundred
# thousand).
difference() {
  local mask=(-fill black -draw "rectangle 255,160 547,440")
  convert "$out/$1.png" "${mask[@]}" "$out/mask-a.png"
  convert "$out/$2.png" "${mask[@]}" "$out/mask-b.png"
  compare -metric AE -fuzz 25% "$out/mask-a.png" "$out/mask-b.png" null: 2>&1
}
MOST_DIFFERENT=30000

# Waits up to 20 s for the main menu: the single-player button's face.
await_menu() {
  for _ in $(seq 1 100); do
    if [ -n "$(window)" ] && shot "$1" && near "$(colour "$1-picture" 40 10 20 225)" 57 72 106; then return 0; fi
    kill -0 "$pid" 2> /dev/null || fail "the game ended before its main menu showed"
    sleep 0.2
  done
  fail "no main menu in the window after 20 s"
}

GOLD="205 161 65"

start_game window
await_menu menu
[ "$(xdotool getwindowname "$(window)")" = "Zarnholt 2" ] || fail "the window is not titled with the game's name"
place 0 0
[ "$pw" -eq 800 ] && [ "$ph" -eq 600 ] || fail "the window does not open at the picture's 800 x 600"
point 700 560
shot menu
near "$(colour menu-picture 140 1 30 187)" $GOLD || fail "the main menu's single-player button has no frame"
near "$(colour menu-picture 140 1 335 240)" $GOLD && fail "the single-player menu shows before its click"
echo "$name: the main menu shows in a window titled with the game's name"
# What the sound libraries say about a missing device goes to the game's log.
[ ! -s "$out/game-window.log" ] || fail "the game printed on the console: $(head -c 300 "$out/game-window.log")"

click 99 219
shot single
near "$(colour single-picture 140 1 335 240)" $GOLD || fail "a click on the single-player button did not open its menu"
echo "$name: a click on the single-player button opens the single-player menu"

# A taller and wider window: the picture stays whole, 4:3, between black bars,
# and the pointer still lands on it where it points.
xdotool windowmove "$(window)" 0 0
xdotool windowsize "$(window)" 1000 900
sleep 0.5
point 99 219
shot resized
place 0 0
[ "$pw" -eq 1000 ] && [ "$ph" -eq 750 ] && [ "$py0" -eq 75 ] || fail "the window did not take the new size"
near "$(colour resized 1000 70 0 0)" 0 0 0 || fail "the bar above the resized picture is not black"
near "$(colour resized 1000 70 0 830)" 0 0 0 || fail "the bar below the resized picture is not black"
difference=$(difference resized-picture single-picture)
[ "$difference" -lt "$MOST_DIFFERENT" ] || fail "the resized window's picture differs from the picture in $difference pixels"
click 404 389
shot back
near "$(colour back-picture 140 1 335 240)" $GOLD && fail "a click on Back in the resized window did not close the menu"
echo "$name: a resized window keeps the whole picture letterboxed, and a click lands where it points"
stop_game

# Full screen on a 5:4 display: the whole picture, black bars above and below.
start_game fullscreen
await_menu full
point 700 560
shot full
place 0 0
[ "$pw" -eq 1280 ] && [ "$ph" -eq 960 ] || fail "full screen does not fill the display's width"
near "$(colour full 1280 30 0 0)" 0 0 0 || fail "the bar above the full-screen picture is not black"
difference=$(difference full-picture menu-picture)
[ "$difference" -lt "$MOST_DIFFERENT" ] || fail "the full-screen picture differs from the window's in $difference pixels"
echo "$name: full screen letterboxes the whole picture"
stop_game
rm -f "$out"/mask-*.png
echo "$name: passed"
