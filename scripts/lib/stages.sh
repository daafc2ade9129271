# shellcheck shell=bash
# Runs a script's work as named stages and prints how long each took when the script ends,
# whether it succeeded or not (source it, then: stage "<name>" command [args...]).

qvl_stage_names=()
qvl_stage_seconds=()
qvl_stage_started=$(date +%s)

stage() {
    local name=$1 start
    shift
    echo "== $name"
    start=$(date +%s)
    "$@"
    qvl_stage_names+=("$name")
    qvl_stage_seconds+=($(($(date +%s) - start)))
}

qvl_print_stage_times() {
    local status=$? i
    echo "== time of each stage"
    for i in "${!qvl_stage_names[@]}"; do
        printf '   %-36s %4d s\n' "${qvl_stage_names[$i]}" "${qvl_stage_seconds[$i]}"
    done
    [ "$status" -eq 0 ] || echo "   (stopped by a failure after these)"
    printf '   %-36s %4d s\n' "in all" $(($(date +%s) - qvl_stage_started))
}
trap qvl_print_stage_times EXIT
