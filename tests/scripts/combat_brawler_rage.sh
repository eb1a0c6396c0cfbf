#!/usr/bin/env bash
# A street brawler and the rage meter on the real scene (streets, level index 0). Brawler1 notices
# the hero walking up, closes in and punches (the hero's health falls); the combo's blows fill the
# rage meter a quarter each; the press after the fourth makes RageButton usable, and the rage
# button starts a rage move (time scale 1.5 while its camera and particles show, then 1 again).
# First installation: the special-move tip freezes the game until the rage button is pressed, and
# the rage blast finishes the brawler. Tip already seen: no freeze, and the combo's fifth blow
# beats the brawler. Either way it dies once and counts as one kill of the level.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game first combat_brawler_rage --scene GamePlay --level 0
printf '{\n  "values": {\n    "Cutscene": {\n      "int": 1\n    },\n    "TUTDone": {\n      "int": 1\n    },\n    "TermsShown": {\n      "int": 1\n    },\n    "userConsent": {\n      "int": 1\n    },\n    "specialMoveTip1": {\n      "int": 0\n    }\n  },\n  "version": 1\n}\n' > "$work/seen.prefs.json"
run_game seen combat_brawler_rage --scene GamePlay --level 0

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace
BRAWLER = "GameLevels/Level1/Brawler1"

def check(name, tip):
    t = Trace(os.path.join(sys.argv[2], name + ".jsonl"))
    started = t.at("hide", object="GameManager/ObjectiveDLG")
    # The brawler comes to the hero and punches before the hero strikes.
    first_blow = t.at("health", started, object=BRAWLER)
    hero = [t[i]["value"] for i in t.where("health", object="Hero") if i < first_blow]
    assert hero and hero[0] < 100, f"the brawler punched first: {hero}"
    hero_all = [t[i]["value"] for i in t.where("health", object="Hero")]
    assert all(b < a for a, b in zip(hero_all, hero_all[1:])), f"the hero's health only falls: {hero_all}"

    # The rage meter at each accepted press: a quarter per landed blow.
    rage = [t[i]["value"] for i in t.where("anim", object="Hero", parameter="RageVal")]
    assert rage[:5] == [0, 25, 50, 75, 100], f"meter {rage}"
    full = t.where("anim", object="Hero", parameter="RageVal", value=100.0)[0]
    assert not t.between("anim", 0, full, object="Hero", parameter="RageCombo", value=True), \
        "the rage button does nothing before the meter is full"
    shown = t.at("show", full, object="PlayerControls/HUD/CombatControls/MeleeControls/InnerRage")
    assert t[shown]["frame"] == t[full]["frame"]

    rage_start = t.at("anim", full, object="Hero", parameter="RageCombo", value=True)
    if tip:
        tip_at = t.at("show", full, object="PlayerControls/HUD/SpecialMoveTip")
        frozen = t.at("timescale", full, value=0.0)
        assert tip_at < rage_start and frozen < rage_start
        assert t[t.at("pref", full, key="specialMoveTip1")]["value"] == 1
        released = t.at("timescale", frozen + 1, value=1.0)
        assert t[released]["frame"] == t[rage_start]["frame"], "the rage button releases the freeze"
        t.at("hide", frozen, object="PlayerControls/HUD/SpecialMoveTip")
    else:
        assert not t.where("show", object="PlayerControls/HUD/SpecialMoveTip")
        assert not t.where("timescale", value=0.0) or t.where("timescale", value=0.0)[-1] < started
    assert t.between("anim", rage_start - 8, rage_start + 8, object="Hero", parameter="RageStart", value=True)
    ids = [l["value"] for l in t.between("anim", rage_start, rage_start + 8, object="Hero", parameter="Rage_ID")]
    assert ids and ids[-1] in (1, 2), f"a rage move set is chosen: {ids}"
    fast = t.at("timescale", rage_start, value=1.5)
    t.at("show", rage_start, object="Hero/RageCam")
    t.at("show", rage_start, object="Hero/RageParticles")
    spent = t.at("log", fast, message="LOse Rage , RAge mode :True")
    t.at("anim", spent, object="Hero", parameter="Rage_ID", value=0)
    normal = t.at("timescale", spent, value=1.0)
    t.at("hide", fast, object="Hero/RageCam")
    assert 1.5 < t[normal]["time"] - t[fast]["time"] < 3.0, "the rage move plays through"

    # Dead once, counted once.
    beaten = t.where("log", message="Level1: Brawler1 beaten")
    assert len(beaten) == 1, f"one kill: {beaten}"
    dead = [i for i in t.where("health", object=BRAWLER) if t[i]["value"] <= 0]
    assert len(dead) == 1, "no blow reaches it once dead"
    assert t[beaten[0]]["frame"] - t[dead[0]]["frame"] <= 2
    finished_by_rage = beaten[0] > rage_start
    assert finished_by_rage == tip, f"{name}: beaten {'after' if finished_by_rage else 'before'} the rage move"
    print(f"{name}: punched by the brawler, meter full after four blows, rage move, one kill")

check("first", True)
check("seen", False)
PY
