#!/usr/bin/env bash
# The level selection: a first run opens only the first level, which PLAY starts with LEVELNO 0;
# once "MaxLevelPref" holds 2 the third plays and the fourth stays locked.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_fresh fresh front_levels_fresh
returning_player "$work/unlocked.prefs.json"
python3 - "$work/unlocked.prefs.json" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))
p["values"]["MaxLevelPref"] = {"int": 2}
json.dump(p, open(sys.argv[1], "w"))
PY
run_game unlocked front_levels_unlocked

python3 - "$src" "$work/fresh.jsonl" "$work/unlocked.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

yes = t.at("pref", key="userConsent", value=1)
menu = t.at("scene", yes, name="MainMenu")
advert = t.at("ad", menu, call="showInterstitial", placement=0)
opened = t.at("show", advert, object="MainMenu/LevelSelection")
t.at("log", opened, message="HL :0")
t.at("pref", opened, key="MaxLevelPref", value=0)
closed = t.at("hide", advert, object="AdCard")
locked = t.at("show", closed, object="MainMenu/LevelSelection/Carousel/Locked")
unlocked = t.at("hide", locked, object="MainMenu/LevelSelection/Carousel/Locked")
assert not t.between("log", locked, unlocked, message="lvl1"), "the greyed PLAY does nothing on a locked level"
assert not t.between("scene", locked, unlocked), "neither PLAY nor the list starts a locked level"
played = t.at("log", unlocked, message="lvl0")
game = t.at("scene", played, name="GamePlay")
assert t.where("scene")[-1] == game
t.at("show", game, object="GameLevels/Level1")   # LEVELNO 0

u = Trace(sys.argv[3])
u.at("log", message="HL :2")
lock = u.at("show", object="MainMenu/LevelSelection/Carousel/Locked")
free = u.at("hide", lock, object="MainMenu/LevelSelection/Carousel/Locked")
assert not u.where("pref", key="MaxLevelPref", value=3), "opening the selection unlocks nothing"
u.at("log", free, message="lvl2")
game = u.at("scene", free, name="GamePlay")
u.at("show", game, object="GameLevels/Level3")   # LEVELNO 2
print("level selection ok")
PY
