# Sourced by record.sh and by the replay check (tests/scripts/replays.sh).

# play_replay SKYLINE FILE WORKDIR: plays a recorded replay headless as its header says (scene,
# level, seed, the preferences it started from), writing WORKDIR/NAME.jsonl.
play_replay() {
    local bin=$1 file=$2 dir=$3
    local name
    name=$(basename "$file" .replay)
    local command
    command=$(sed -n 's/^# Replay: skyline //p' "$file" | head -n 1)
    [ -n "$command" ] || { echo "$file: no '# Replay:' line"; return 1; }
    sed -n 's/^# start-prefs: //p' "$file" | head -n 1 > "$dir/$name.prefs.json"
    local args=()
    read -r -a words <<< "$command"
    # Only the options that choose the start: the files are this run's own.
    for ((i = 0; i < ${#words[@]}; i++)); do
        case ${words[i]} in
        --scene | --level | --seed) args+=("${words[i]}" "${words[i + 1]}"); ((i++)) || true ;;
        esac
    done
    "$bin" --headless "${args[@]}" --prefs "$dir/$name.prefs.json" --script "$file" --trace "$dir/$name.jsonl"
}
