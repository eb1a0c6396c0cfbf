#!/usr/bin/env bash
# The freeze boss: below 40 health, once, it freezes the hero (the ice and the caption "SWIPE UP TO
# BREAK FREE" show). A swipe up breaks the ice (its shards show); left alone it melts 4 s later.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game broken boss_freeze_break --scene GamePlay --level 4
run_game melted boss_freeze_melt --scene GamePlay --level 4

python3 - "$src" "$work" <<'PY'
import os, sys
from tracecheck import Trace
for name in ("broken", "melted"):
    t = Trace(os.path.join(sys.argv[2], name + ".jsonl"))
    hit = t.at("health", object="GameLevels/Level5/FreezeBoss", value=35.0)
    ice = t.where("show", object="Hero/HeroIce")
    assert len(ice) == 1 and ice[0] > hit, f"{name}: frozen once: {ice}"
    caption = t.at("show", hit, object="PlayerControls/HUD/SwipeUpText")
    gone = t.at("hide", ice[0], object="HeroIce")
    shards = t.where("show", object="Hero/HeroIce/IceShards")
    if name == "broken":
        assert len(shards) == 1, "the swipe breaks the ice"
        assert t[shards[0]]["time"] - t[ice[0]]["time"] < 0.7
        t.at("hide", caption, object="PlayerControls/HUD/SwipeUpText")
        again = t.at("health", hit + 1, object="GameLevels/Level5/FreezeBoss", value=25.0)
        assert gone > again and len(t.where("show", object="Hero/HeroIce")) == 1, "no second freeze"
    else:
        assert not shards, "nothing breaks the ice"
        melt = t[gone]["time"] - t[ice[0]]["time"]
        assert 3.9 < melt < 4.2, f"it melts after 4 s: {melt}"
print("ice broken by a swipe up, or melted")
PY
