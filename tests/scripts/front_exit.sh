#!/usr/bin/env bash
# The back key asks before quitting: NO stays in the menu, YES ends the program with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

status=0
run_game exit front_exit || status=$?
[ "$status" -eq 0 ] || { echo "YES on the exit prompt should quit with 0, got $status"; exit 1; }

python3 - "$src" "$work/exit.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])
menu = t.at("scene", name="MainMenu")
asked = t.at("show", menu, object="MainMenu/ExitBG")
t.at("ad", asked, call="showInterstitial", placement=0)
no = t.at("hide", asked, object="MainMenu/ExitBG")
again = t.at("show", no, object="MainMenu/ExitBG")
assert t[again]["time"] - t[no]["time"] >= 0.45, "NO stayed in the menu"
assert len(t.where("ad", call="showInterstitial", placement=0)) == 2, "one advert per prompt"
assert t[-1]["time"] - t[again]["time"] < 3.5, "YES quit at once, the script's last wait never ran"
print("exit prompt ok")
PY
