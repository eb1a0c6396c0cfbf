#!/usr/bin/env bash
# A cover-fire gunman on the docks' road alternates bursts and cover: the hero walks west into the
# road's fight and stands in sight; CoverGunman1 runs to his post and fires a burst (his muzzle
# flash, the hero's health falling), crouches behind his crate for the cover time with no shot,
# then fires again.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace enemies_cover_fire --scene GamePlay --level 2

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

t.at("show", object="PlayerControls/HUD/CombatControls")
flashes = [t[i]["time"] for i in t.where("show", object="GameLevels/Level3/CoverGunman1/MuzzleFlash")]
hurt = [t[i]["time"] for i in t.where("health", object="Hero")]
assert flashes and hurt == flashes, f"every shot of his hits the hero, and only his: {flashes} {hurt}"
bursts = [[flashes[0]]]
for a, b in zip(flashes, flashes[1:]):
    if b - a < 1.5: bursts[-1].append(b)
    else: bursts.append([b])
assert len(bursts) >= 2, f"bursts: {bursts}"
# A burst of 2.5 s fires a shot a second; the crouch behind the crate lasts 2.5 s more.
assert all(len(b) == 2 for b in bursts[:2]), f"two shots a burst: {bursts}"
gap = bursts[1][0] - bursts[0][-1]
assert 2.5 < gap < 6, f"cover between the bursts: {gap} s"
print("the cover-fire gunman alternates bursts and cover")
PY
