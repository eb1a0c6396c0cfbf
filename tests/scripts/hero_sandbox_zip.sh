#!/usr/bin/env bash
# The Sandbox's tower: web aim, a zip that ends climbing its wall, and the climb button letting go
# (no climb-out: "ClimbOutID" stays 0), after which the hero falls back to the street and the
# camera returns to "Default".
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace hero_sandbox_zip --scene Sandbox

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
hero = {"object": "Hero"}

aim = t.at("camera", state="WebShootAim")
flying = t.at("anim", aim, parameter="isFlying", value=True, **hero)
landed = t.at("anim", flying, parameter="isFlying", value=False, **hero)
climbing = t.at("anim", landed, parameter="isClimbing", value=True, **hero)
assert t[climbing]["frame"] == t[landed]["frame"], "the zip ends climbing the tower"
free = t.at("camera", climbing, state="ClimbFree")
let_go = t.at("anim", free, parameter="isClimbing", value=False, **hero)
assert not t.where("anim", parameter="ClimbOutID"), "letting go is neither a climb-out nor a drop-off"
t.at("camera", let_go, state="Default")
t.at("anim", let_go, parameter="IsGrounded", value=True, **hero)
print("sandbox zip and let-go ok")
PY
