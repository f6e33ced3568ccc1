# Timed stages for scripts/test and scripts/check, which source this file.
#   stage NAME COMMAND...  runs COMMAND and prints its time; returns its status
#   stages_end             prints the total and the failed stages; returns 1
#                          when a stage failed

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

stages_end() {
  echo "== total: $((SECONDS - stages_begin)) s"
  if [[ ${#stages_failed[@]} -gt 0 ]]; then
    echo "FAILED: ${stages_failed[*]}"
    return 1
  fi
}
