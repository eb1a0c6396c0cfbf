#!/usr/bin/env bash
# Runs one level bot as a returning player (consent answered, cut scenes seen, tutorial done),
# checks its trace (the objective dialog, then the complete dialog; the revive bot's rewarded video
# watched to the end, the complete bot's hero never down), and replays its recorded play, which
# must give the same trace.
#   run-bot.sh SKYLINE_BOTS SKYLINE NAME
set -euo pipefail
bots=$1
bin=$2
name=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '{"values": {"Cutscene": {"int": 1}, "TUTDone": {"int": 1}, "TermsShown": {"int": 1}, "userConsent": {"int": 1}}, "version": 1}\n' > "$work/prefs.json"
"$bots" --bot "$name" --prefs "$work/prefs.json" --trace "$work/trace.jsonl" --record "$work/$name.replay"
grep -q '"type":"show","object":"GameManager/ObjectiveDLG"' "$work/trace.jsonl"
grep -q '"type":"show","object":"GameManager/LevelCompleteDLG"' "$work/trace.jsonl"
case $name in
*revive) grep -q '"call":"rewardedVideoCompleted"' "$work/trace.jsonl" ;;
# A win by a last blow struck while the hero lay dying is no clean win.
*complete) ! grep -q '"message":"Player Death"' "$work/trace.jsonl" ;;
esac
# A bot's inputs are script commands: no console among them, and the recording replays exactly.
! grep -q '^send ' "$work/$name.replay"
source "$here/../replays/replay.bash"
play_replay "$bin" "$work/$name.replay" "$work" 2>/dev/null
cmp "$work/trace.jsonl" "$work/$name.jsonl"
