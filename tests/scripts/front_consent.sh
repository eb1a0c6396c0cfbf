#!/usr/bin/env bash
# The consent question: asked once on a first run, answered, skipped on the next start, reopened
# by PRIVACY in the menu.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" || exit 1

run_fresh first front_consent_first
cp "$work/first.prefs.json" "$work/again.prefs.json"
run_game again front_consent_again

python3 - "$src" "$work/first.jsonl" "$work/again.jsonl" <<'PY'
import sys
from tracecheck import Trace
t = Trace(sys.argv[2])

splash = t.at("scene", name="Splash", index=0)
asked = t.at("show", splash, object="Splash/TermsPanel")
answer = t.at("pref", asked, key="userConsent", value=0)
assert t[answer]["time"] >= 2.9, "the question waited for the player"
assert not t.where("scene", name="MainMenu")[:1] or t.where("scene", name="MainMenu")[0] > answer, "no menu before the answer"
t.at("pref", asked, key="TermsShown", value=1)
init = t.at("ad", answer, call="initialise", consent=False)
menu = t.at("scene", init, name="MainMenu", index=2)
assert abs(t[menu]["time"] - t[answer]["time"] - 0.5) < 0.05, "the menu half a second after the answer"
t.at("ad", menu, call="showBanner", placement=0)

again = t.at("show", menu, object="MainMenu/TermsPanel")
yes = t.at("pref", again, key="userConsent", value=1)
t.at("ad", yes, call="initialise", consent=True)
t.at("hide", yes, object="MainMenu/TermsPanel")
assert t.where("scene")[-1] == menu, "answering in the menu stays in the menu"
link = t.at("link", yes)
assert t[link]["url"].startswith("https://"), t[link]
t.at("ad", yes, call="moreGames")

a = Trace(sys.argv[3])
assert not a.where("show", object="Splash/TermsPanel"), "the second start does not ask"
init = a.at("ad", call="initialise", consent=True)
menu = a.at("scene", init, name="MainMenu")
assert abs(a[menu]["time"] - 2.0) < 0.1, "the menu after the two-second splash"
assert not a.where("pref", key="userConsent"), "the stored answer stays as it was"
print("consent ok")
PY
