#!/usr/bin/env bash
# With no display, the plain program says so and plays the demo: a thug knocked out in the sandbox.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --prefs "$work/prefs.json" 2>&1)
# A build without the window says that instead.
grep -qE "No display found: running the headless demo instead.|This build has no window: running the headless demo." <<<"$out" ||
    { echo "$out"; exit 1; }
grep -q "Thug1 knocked out" <<<"$out" || { echo "$out"; echo "the demo did not finish its fight"; exit 1; }
echo "headless demo ok"
