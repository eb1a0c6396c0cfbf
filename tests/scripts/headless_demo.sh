#!/usr/bin/env bash
# With no display, the plain program says so and plays the demo: the way in from the splash, the
# consent question answered no, the menu, its advert and carousel, and level 1 started from it, on
# preferences of its own. In the sandbox the demo is a thug knocked out.
set -euo pipefail
bin=$(realpath "$1")   # the demo runs in a folder of its own
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" XDG_DATA_HOME="$work/data" "$bin" --trace "$work/demo.jsonl" 2>&1)
# A build without the window says that instead.
grep -qE "No display found: running the headless demo instead.|This build has no window: running the headless demo." <<<"$out" ||
    { echo "$out"; exit 1; }
grep -q "HL :0" <<<"$out" || { echo "$out"; echo "the demo did not reach the level selection"; exit 1; }
grep -q "lvl0" <<<"$out" || { echo "$out"; echo "the demo did not press PLAY on the first level"; exit 1; }
for scene in Splash MainMenu GamePlay; do
    grep -q "\"type\":\"scene\",\"name\":\"$scene\"" "$work/demo.jsonl" || { cat "$work/demo.jsonl"; echo "the demo never reached $scene"; exit 1; }
done
# Its preferences were its own: the player's store was never written.
[ ! -e "$work/data/skyline/prefs.json" ] || { echo "the demo wrote the player's preferences"; exit 1; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --scene Sandbox --prefs "$work/prefs.json" 2>&1)
grep -q "Thug1 knocked out" <<<"$out" || { echo "$out"; echo "the demo did not finish its fight"; exit 1; }
echo "headless demo ok"
