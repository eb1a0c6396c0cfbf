#!/usr/bin/env bash
# First start: the level's opening cut scene types its subtitles letter by letter, then the
# objective dialog holds the game; a second start with the same preferences skips the play-once
# opening and shows the dialog at once.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

# Consent answered and the tutorial done, but no cut scene seen yet.
printf '{"values": {"TUTDone": {"int": 1}, "TermsShown": {"int": 1}, "userConsent": {"int": 1}}, "version": 1}\n' \
    > "$work/first.prefs.json"
run_game first cutscene_first_start --scene GamePlay --level 0
cp "$work/first.prefs.json" "$work/second.prefs.json"
run_game second cutscene_second_start --scene GamePlay --level 0

python3 - "$src" "$work/first.jsonl" "$work/second.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

first = t.at("show", object="CutSceneUI")
assert t[first]["frame"] == 1, "the opening starts with the level"
t.at("pref", key="Cutscene", value=1)
subs = [l["value"] for l in t.lines if l["type"] == "text" and l["object"] == "CutSceneUI/CutSceneText"]
lines = []
for before, after in zip(subs, subs[1:]):
    if after == "":
        if before:
            lines.append(before)
        continue
    assert after.startswith(before) and 1 <= len(after) - len(before) <= 2, f"typed letter by letter: {before!r} -> {after!r}"
assert len(lines) == 3, f"three shots, three lines: {lines}"
assert lines[0].startswith("Downtown"), lines[0]
for i in t.where("show", object="GameLevels/Level1/OpeningCutScene/Shot2Cam") + t.where("show", object="GameLevels/Level1/OpeningCutScene/Shot3Cam"):
    assert t[i]["time"] > 4, "shots follow one another"
over = t.at("hide", first, object="CutSceneUI")
dialog = t.at("show", over, object="GameManager/ObjectiveDLG")
assert t[dialog]["frame"] == t[over]["frame"], "the dialog follows the last shot at once"
frozen = t.at("timescale", over, value=0.0)
assert t[frozen]["frame"] == t[over]["frame"]
assert t[over]["time"] > 13, "the whole opening played"
started = t.at("hide", dialog, object="GameManager/ObjectiveDLG")
t.at("show", started, object="PlayerControls")
assert not t.where("show", object="CutSceneUI")[1:], "played once"

s = Trace(sys.argv[3])
assert not s.where("show", object="CutSceneUI"), "the second start skips the play-once opening"
assert not [l for l in s.lines if l["type"] == "text" and l["object"] == "CutSceneUI/CutSceneText" and l["value"]]
d = s.at("show", object="GameManager/ObjectiveDLG")
assert s[d]["frame"] == 1 and s[s.at("timescale", value=0.0)]["frame"] == 1, "straight to the dialog"
print("opening typed and played once; second start skips it")
PY
