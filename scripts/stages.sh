# Timed stages for scripts/test and scripts/check, which source this file.
#   stage NAME COMMAND...       runs COMMAND and prints its time; returns its
#                               status
#   lane_start NAME LOG COMMAND...
#                               runs COMMAND (stages of its own) in the
#                               background as the lane NAME, its output in LOG
#   lane_end NAME               waits for the lane NAME and shows its output;
#                               a failure in it counts as the failed stage NAME
#   stages_end                  prints the total and the failed stages;
#                               returns 1 when a stage failed

stages_begin=$SECONDS
stages_failed=()

stage() {
  local name=$1 begin=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  if [[ $status -eq 0 ]]; then
    echo "== $name: passed in $((SECONDS - begin)) s"
  else
    echo "== $name: FAILED (status $status) in $((SECONDS - begin)) s"
    stages_failed+=("$name")
  fi
  return "$status"
}

declare -A lane_pids lane_logs

lane_start() {
  local name=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 &
  lane_pids[$name]=$!
  lane_logs[$name]=$log
}

lane_end() {
  local status=0
  wait "${lane_pids[$1]}" || status=$?
  echo "== $1 (run beside the stages above), its output:"
  cat "${lane_logs[$1]}"
  [[ $status -eq 0 ]] || stages_failed+=("$1")
}

stages_end() {
  echo "== total: $((SECONDS - stages_begin)) s"
  if [[ ${#stages_failed[@]} -gt 0 ]]; then
    echo "FAILED: ${stages_failed[*]}"
    return 1
  fi
}
