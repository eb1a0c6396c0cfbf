#!/usr/bin/env bash
# Walking into a fight's combat area puts the HUD in combat mode (the combat controls shown, the
# movement buttons hidden, the "Combat" camera); the mode toggle gives shooter mode (the shooter
# controls, the pistol in the hand); aiming shows the laser sight; each shot hurts the gunman ahead;
# the aim and its laser go a second after the last shot. The target is a gunman: the docks'
# cover-fire gunman up the road west, firing from his post.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace swing_combat_shooter --scene GamePlay --level 2

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
hud = "PlayerControls/HUD/"
hero = {"object": "Hero"}
started = t.at("hide", object="GameManager/ObjectiveDLG")
entered = t.at("show", started, object=hud + "CombatControls")
frame = t[entered]["frame"]
for b in ("WebShoot", "Swing", "Jump"):
    assert t[t.at("hide", started, object=hud + b)]["frame"] == frame, f"combat mode hides {b}"
assert t[t.at("camera", entered, state="Combat")]["frame"] == frame
shooter = t.at("show", entered, object=hud + "CombatControls/ShooterControls")
assert t[t.at("hide", entered, object=hud + "CombatControls/MeleeControls")]["frame"] == t[shooter]["frame"]
assert t[t.at("show", entered, object="Hero/WeaponGrip/Pistol")]["frame"] == t[shooter]["frame"], "the pistol in the hand"
aim = t.at("anim", shooter, parameter="IsAiming", value=True, **hero)
laser = "Hero/WeaponGrip/Pistol/Muzzle/Laser"
assert t[t.at("show", shooter, object=laser)]["frame"] == t[aim]["frame"], "the laser sight shows while aiming"
shots = t.where("anim", parameter="Shoot", value=True, **hero)
assert len(shots) == 3, f"three shots: {len(shots)}"
hurt = [l["value"] for l in t.between("health", aim, len(t)) if l["object"].endswith("/CoverGunman1")]
assert hurt[:3] == [75.0, 50.0, 25.0], f"each shot hurts the gunman: {hurt}"
off = t.at("anim", shots[-1], parameter="IsAiming", value=False, **hero)
assert abs(t[off]["time"] - t[shots[-1]]["time"] - 1) < 0.05, "the aim ends a second after the last shot"
assert t[t.at("hide", shots[-1], object=laser)]["frame"] == t[off]["frame"]
assert t.shown(hud + "CombatControls", len(t) - 1), "still in the fight"
print("combat mode, shooter mode and the laser sight ok")
PY
