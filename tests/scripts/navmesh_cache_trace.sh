#!/usr/bin/env bash
# The baked navigation mesh cache changes nothing a player sees: a run that bakes and stores the
# mesh, one that reads it back and one that finds the file damaged give the same trace.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

export XDG_CACHE_HOME="$work/cache"
run_game baked hero_web_thugs --scene GamePlay --level 4
ls "$XDG_CACHE_HOME"/skyline/navmesh/*.navmesh >/dev/null
run_game cached hero_web_thugs --scene GamePlay --level 4
for f in "$XDG_CACHE_HOME"/skyline/navmesh/*.navmesh; do
    head -c 300 "$f" >"$f.cut" && mv "$f.cut" "$f"
done
run_game damaged hero_web_thugs --scene GamePlay --level 4

cmp "$work/baked.jsonl" "$work/cached.jsonl"
cmp "$work/baked.jsonl" "$work/damaged.jsonl"
echo "same trace baked, cached and with a damaged cache"
