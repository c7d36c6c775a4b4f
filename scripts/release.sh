# Shell functions that scripts/run and scripts/test share: the optimised build,
# the demo data folder and the headless start of the game. Source this file
# from the repository's root; messages start with the calling script's name.

# Builds the game and the demo content builder optimised in build/release,
# with ZARN_JOBS parallel compile jobs (default: every CPU).
release_build() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_BUILD_TESTS=OFF > /dev/null
  cmake --build build/release --parallel "${ZARN_JOBS:-$(nproc)}" --target zrn2main forge_demo
}

# Writes a demo data folder in the folder $1 with the content builder when it
# lacks the start-up file or the world's tables, or when another build of the
# builder wrote it (the folder's stamp holds the checksum of the builder that
# wrote it). Writing over the folder keeps the player's saves and characters.
release_demo_folder() {
  local data="$1"
  local builder=build/release/tools/forge/demo/forge_demo
  local identity stamp=""
  identity="$(sha256sum "$builder" | cut -c1-64)"
  if [ -e "$data/forge_demo.stamp" ]; then
    stamp="$(cat "$data/forge_demo.stamp")"
  fi
  if [ ! -e "$data/sfDat.dat" ] || [ ! -e "$data/data/monsters.mon" ]; then
    echo "$(basename "$0"): writing a demo data folder in $data"
    "$builder" "$data" "$identity"
  elif [ "$stamp" != "$identity" ]; then
    echo "$(basename "$0"): the content builder changed; writing the demo data folder in $data again"
    "$builder" "$data" "$identity"
  fi
}

# Runs the optimised game headless in the data folder $1 (an absolute path)
# for ZARN2_FRAMES frames (300 by default), with the further arguments as game
# arguments; tells where the log and the screenshot are and returns the
# game's exit code.
release_run_headless() {
  local data="$1"
  shift
  local root="$PWD" name status=0 shot
  name="$(basename "$0")"
  local frames="${ZARN2_FRAMES:-300}"
  echo "$name: running $frames frames headless in $data"
  (
    cd "$data"
    ZARN2_VIDEO=headless ZARN2_FRAMES="$frames" ZARN2_LOG="${ZARN2_LOG:-on}" \
      exec "$root/build/release/zrn2main" "$@"
  ) || status=$?
  echo "$name: the game ended with code $status; its log is $data/debug.txt"
  shot="$(release_screenshot "$data")"
  if [ -n "$shot" ]; then
    echo "$name: screenshot: $shot"
  else
    echo "$name: no screenshot was written (see the log)"
  fi
  return "$status"
}

# The screenshot that the last run in the data folder $1 wrote, as its log
# names it (earlier runs' pictures stay beside it); empty when it wrote none.
release_screenshot() {
  local shot
  shot="$(sed -n 's/^Zarn2: screenshot written to //p' "$1/debug.txt" 2> /dev/null | tail -n 1)"
  if [ -n "$shot" ] && [ -e "$shot" ]; then echo "$shot"; fi
}

# Whether the last headless run in the data folder $1 ended on a level and
# its screenshot shows it: the log says the run ends in play on a level, and
# most of the screenshot's pixels are lit (a level's backdrop, not a black or
# a front-end screen). Says which, and why not.
release_check_level() {
  local data="$1" name shot ending lit
  name="$(basename "$0")"
  ending="$(grep '^Zarn2: the run ends' "$data/debug.txt" 2> /dev/null | tail -n 1)"
  case "$ending" in
    "Zarn2: the run ends in play on level"*) ;;
    *)
      echo "$name: the run did not end on a level (${ending:-its log does not say where it ended}); the end of its log:"
      tail -n 20 "$data/debug.txt" 2> /dev/null
      return 1
      ;;
  esac
  shot="$(release_screenshot "$data")"
  if [ -z "$shot" ]; then
    echo "$name: the run wrote no screenshot of its level"
    return 1
  fi
  lit="$(convert "$shot" -colorspace Gray -threshold 5% -format '%[fx:int(100*mean)]' info: 2> /dev/null)"
  if [ -z "$lit" ] || [ "$lit" -lt 50 ]; then
    echo "$name: the screenshot $shot does not show the level: ${lit:-none} % of its pixels are lit"
    return 1
  fi
  echo "$name: the screenshot shows the level (${ending#Zarn2: the run ends in play on }, $lit % of its pixels lit)"
}
