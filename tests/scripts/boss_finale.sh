#!/usr/bin/env bash
# The harbour finale: the fighter turns into the brute, who falls; each boss fires its special
# attack once below its threshold (the enraged blast, the spinning lightning, the freeze broken by
# a swipe up, the laser dodged by the swipe its prompt shows) and then falls; with the thugs and
# the brawlers beaten first, the eleventh kill completes the level, and the hero lives through it.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_game trace boss_finale --scene GamePlay --level 4

python3 - "$src" "$work/trace.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

turned = t.at("log", message="Fighter turned into Brute")
t.at("log", turned, message="Lock-on: Brute")
brute = t.at("log", turned, message="Level5: Brute beaten")
glow = t.where("show", object="GameLevels/Level5/RageBoss/RageGlow")
assert len(glow) == 1 and glow[0] > brute, f"the blast once: {glow}"
t.at("health", glow[0], object="Hero", value=80.0)
rage = t.at("log", glow[0], message="Level5: RageBoss beaten")
ring = t.where("show", object="SpinRing")
assert len(ring) == 1 and ring[0] > rage, f"the spin once: {ring}"
for n in (1, 2, 3):
    assert len(t.where("show", object=f"SpinPivot/Seat/SpinBoss/Lightning{n}")) == 1, f"lightning {n} once"
spin = t.at("log", ring[0], message="Level5: SpinBoss beaten")
ice = t.at("show", spin, object="Hero/HeroIce")
t.at("show", ice, object="Hero/HeroIce/IceShards")
beam = t.at("show", ice, object="GameLevels/Level5/LaserBoss/LaserBeam")
before = [l["value"] for l in t.between("health", 0, beam) if l["object"] == "Hero"][-1]
after = [l for l in t.between("health", beam, len(t)) if l["object"] == "Hero" and t[beam]["time"] <= l["time"] < t[beam]["time"] + 1.5]
assert not after, f"the laser dodged: {after}"
beaten = [t[i]["message"] for i in t.where("log") if t[i]["message"].endswith((" beaten", " knocked out"))]
everyone = [f"Level5: {n} beaten" for n in ("Brute", "RageBoss", "SpinBoss", "FreezeBoss", "LaserBoss", "Brawler1", "Brawler2")]
everyone += [f"Level5: Thug{n} knocked out" for n in (1, 2, 3, 4)]
assert sorted(beaten) == sorted(everyone), beaten
assert not t.between("show", 0, beam, object="GameManager/LevelCompleteDLG"), "nobody but everyone wins the harbour"
complete = t.at("show", beam, object="GameManager/LevelCompleteDLG")
last = t.at("log", beam, message="Level5: FreezeBoss beaten")
assert 1.9 < t[complete]["time"] - t[last]["time"] < 2.5, "the eleventh kill completes the harbour"
assert not t.where("log", message="Player Death")
assert not t.where("show", object="GameManager/RevivePanel")
print("every boss attack once, everyone beaten, the harbour complete")
PY
