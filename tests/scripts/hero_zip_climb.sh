#!/usr/bin/env bash
# The web button enters aim, a second press at a building zips the hero to its wall, the zip ends
# climbing, holding up climbs out over the top onto the roof, where the first checkpoint is.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace hero_zip_climb --scene GamePlay --level 3

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
hero = {"object": "Hero"}

started = t.at("hide", object="GameManager/ObjectiveDLG")
aim = t.at("camera", started, state="WebShootAim")
shown = t.at("show", started, object="PlayerControls/HUD/Crosshair")
assert t[shown]["frame"] == t[aim]["frame"], "the crosshair shows as aim starts"

zip_ = t.at("anim", aim, parameter="WebShootFly", value=True, **hero)
flying = t.at("anim", aim, parameter="isFlying", value=True, **hero)
assert t[flying]["frame"] == t[zip_]["frame"]
t.at("hide", aim, object="PlayerControls/HUD/Crosshair")
t.at("camera", flying, state="Zip")
t.at("show", flying, object="Hero/ZipTrail")
landed = t.at("anim", flying, parameter="isFlying", value=False, **hero)
assert t[landed]["time"] - t[flying]["time"] > 2, "the pull starts 2 s into the zip"
t.at("hide", flying, object="Hero/ZipTrail")

auto = t.at("log", landed, message="AutoClimbing")
climbing = t.at("anim", landed, parameter="isClimbing", value=True, **hero)
assert t[auto]["frame"] == t[climbing]["frame"] == t[landed]["frame"], "the zip ends on the wall, climbing"
t.at("camera", climbing, state="Climb")

out = t.at("anim", climbing, parameter="ClimbOutID", value=1, **hero)
t.at("anim", out, parameter="isClimbing", value=False, **hero)
ended = t.at("anim", out, parameter="ClimbOutID", value=0, **hero)
assert abs(t[ended]["time"] - t[out]["time"] - 3) < 0.05, "the climb ends 3 s after the climb-out starts"
assert not t.where("anim", parameter="ClimbOutID", value=2), "climbing out is no drop-off"
grounded = t.at("anim", ended, parameter="IsGrounded", value=True, **hero)
gaps = [l["value"] for l in t.between("anim", ended, grounded + 1, parameter="GroundDistance", **hero)]
assert max(gaps, default=0) < 1, f"the hero steps down onto the roof, not down the wall: {max(gaps)}"

# On the roof: the first rooftop's checkpoint completes.
t.at("hide", grounded, object="GameLevels/Level4/CheckPoint1")
t.at("show", grounded, object="GameLevels/Level4/CheckPoint2")
print("aim, zip, climb and climb-out ok")
PY
