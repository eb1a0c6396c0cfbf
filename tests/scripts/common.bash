# Sourced by the gameplay_*.sh checks, which CTest runs as: bash script.sh <skyline> <source-dir>.
# Not named *.sh so CTest does not pick it up as a test of its own.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The checks import tracecheck from here; importing it must not leave a __pycache__ in the tree.
export PYTHONPATH="$src/tests/scripts${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONDONTWRITEBYTECODE=1

# returning_player FILE: preferences of a player who has answered the consent question, seen the
# play-once cut scenes and finished the tutorial, so a check of something else starts straight at
# the level's objective dialog.
returning_player() {
    printf '{\n  "values": {\n    "Cutscene": {\n      "int": 1\n    },\n    "TUTDone": {\n      "int": 1\n    },\n    "TermsShown": {\n      "int": 1\n    },\n    "userConsent": {\n      "int": 1\n    }\n  },\n  "version": 1\n}\n' > "$1"
}

# run_game NAME SCRIPT [ARGS...]: run tests/scripts/SCRIPT.script headless with ARGS (scene, level)
# and a returning player's prefs (unless $work/NAME.prefs.json exists already), writing the trace
# to $work/NAME.jsonl.
run_game() {
    local name=$1 script=$2
    shift 2
    [ -e "$work/$name.prefs.json" ] || returning_player "$work/$name.prefs.json"
    "$bin" --headless "$@" --prefs "$work/$name.prefs.json" --seed 1 \
        --script "$src/tests/scripts/$script.script" --trace "$work/$name.jsonl"
}

# run_fresh NAME SCRIPT [ARGS...]: the same from a first run's empty preferences.
run_fresh() {
    local name=$1 script=$2
    shift 2
    "$bin" --headless "$@" --prefs "$work/$name.prefs.json" --seed 1 \
        --script "$src/tests/scripts/$script.script" --trace "$work/$name.jsonl"
}
