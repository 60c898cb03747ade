# shellcheck shell=sh
# The functions of a sh job whose units run several at a time, after job_functions.sh.
# The build leaves out these opening notes (up to the first empty line) and the
# directives for shellcheck. Workers run in the background; each walks the units in order and runs one
# only when it makes the unit's claim file (under noclobber only one worker can), so no
# unit runs twice and none is left. Tools write to the unit's log; the terminal gets a
# line as a unit starts and ends.
# An empty value is written as `name=`, on purpose; job comes from the script's header,
# units and line_format from its end, label from an eval:
# shellcheck disable=SC1007,SC2154

# The units run several at a time; each unit's tools write to JOB.UNIT.log.
state=$job.units-$$ pending=0 placed_at= stage_dir=
# run_unit I: runs unit I here, its output in its log, and notes how it went; its files
# are numbered in the list from first_I on (from I when the unit is one file)
run_unit() {
  # shellcheck disable=SC2034 # unit names an album's folder in job_functions.sh
  unit=$1 log=$job.$1.log
  eval "label=\$label_$1 first=\${first_$1-$1}"
  printf "$line_format %-7s %s\n" "$1" started "$label"
  t0=$t1
  files=$((first - 1)) failed=0 failures= held=
  "unit_$1" >"$log" 2>&1 4>&1
  read -r t1 <"$state/clock"
  if [ -n "$held" ]; then
    # Its note and its end wait for its name, given with others' once a second.
    pending=$((pending + 1))
    eval "hp_$pending=\$held ho_$pending=\$out hu_$pending=\$1 hn_$pending=\$opened" \
      "hf_$pending=\$((files - first + 1)) hb_$pending=\$failed hs_$pending=\$((t1 - t0))" \
      "hx_$pending=\$failures hsrc_$pending=\$src"
    # shellcheck disable=SC2034 # opened belongs to job_functions.sh, which reads it
    held= opened=
    if [ "$t1" != "$placed_at" ] || [ "$pending" -ge 200 ]; then
      place_units
      placed_at=$t1
    fi
    return 0
  fi
  finish
  printf '%s %s %s\n%s' $((files - first + 1)) "$failed" $((t1 - t0)) "$failures" \
    >"$state/$1.status"
  if [ "$failed" = 0 ]; then
    # shellcheck disable=SC1010 # done is printf's argument here
    printf "$line_format %-7s %s  %s s\n" "$1" done "$label" $((t1 - t0))
  else
    printf "$line_format %-7s %s  see %s\n" "$1" FAILED "$label" "$log"
  fi
}
# noted SOURCE: notes each source a worker begins (a line break shown as \n), so that the
# files of a unit whose worker died (killed, out of memory) count as failed, not as none
noted() {
  left=$1 shown=
  while :; do
    case $left in
      *"$nl"*) shown=$shown${left%%"$nl"*}'\n' left=${left#*"$nl"} ;;
      *) break ;;
    esac
  done
  printf '%s\n' "$shown$left" >>"$state/$unit.sources"
}
# tick: keeps the time in whole seconds in a file, which the workers read without
# starting a program for each unit (that would slow a job of many short files)
tick() {
  while sleep 1 && date +%s >"$state/clock.new" && mv -f -- "$state/clock.new" "$state/clock"
  do :; done 2>/dev/null
}
# worker: runs every unit that no other worker has claimed yet; a unit starts when the
# one before it ends, so one reading of the clock times both
worker() {
  trap 'stop 129' HUP
  trap 'stop 143' TERM
  batch=$1
  read -r t1 <"$state/clock"
  placed_at=$t1
  i=0
  while [ "$i" -lt "$units" ]; do
    i=$((i + 1))
    set -C
    if { true; } 2>/dev/null >"$state/$i.claim"; then
      set +C
      run_unit "$i"
    fi
    set +C
  done
  place_units
  [ -z "$stage_dir" ] || rmdir -- "$stage_dir" 2>/dev/null
}
# hold_in_stage: a worker makes each file under its own name in a hidden folder of its
# own beside the output, .dunefold-PID-WORKER, and gives the files it made in a second
# their names with one rename call per folder: a rename program started for every file
# would slow a job of many short files by a tenth
hold_in_stage() {
  case $out in */*) ;; *) return 0 ;; esac
  d=${out%/*}/.dunefold-$$-$batch
  # Well within the longest path the system takes, the file's own name added.
  [ $((${#d} + ${#out})) -lt 3800 ] || return 0
  if [ "$d" != "$stage_dir" ]; then
    [ -d "$d" ] || mkdir -- "$d" 2>/dev/null || return 0
    # Noted for the job, which removes what a worker that died left of it.
    printf '%s\n' "$d" >>"$state/stages"
    # The folder left goes now if its files have their names; one still holding files
    # goes once they take them (place_units)
    [ -z "$stage_dir" ] || rmdir -- "$stage_dir" 2>/dev/null
    stage_dir=$d
  fi
  # shellcheck disable=SC2034 # begin and made in job_functions.sh read both
  part=$d/${out##*/} staged=1
}
# place_units: the files held since the last call take their names (one rename call for
# each folder, a link there replaced and never written through, a folder in the way
# refused), then each of their units' notes is written and its end told; the folders of
# the worker's that it left are removed
place_units() {
  [ "$pending" -gt 0 ] || return 0
  pi=0 pfrom=1 pleft=0
  while [ "$pi" -lt "$pending" ]; do
    pi=$((pi + 1))
    eval "pd=\${hp_$pi%/*} pnext="
    [ "$pi" = "$pending" ] || eval "pnext=\${hp_$((pi + 1))%/*}"
    [ "$pnext" != "$pd" ] || continue
    set --
    pk=$pfrom
    while [ "$pk" -le "$pi" ]; do
      eval "set -- \"\$@\" \"\$hp_$pk\""
      pk=$((pk + 1))
    done
    mv -f -- "$@" "${pd%/*}/" 2>/dev/null
    if [ "$pd" != "$stage_dir" ]; then
      pleft=$((pleft + 1))
      eval "pleft_$pleft=\$pd"
    fi
    pfrom=$((pi + 1))
  done
  pi=0
  while [ "$pi" -lt "$pending" ]; do
    pi=$((pi + 1))
    eval "pp=\$hp_$pi po=\$ho_$pi pu=\$hu_$pi pn=\$hn_$pi pf=\$hf_$pi pb=\$hb_$pi" \
      "ps=\$hs_$pi px=\$hx_$pi psrc=\$hsrc_$pi"
    eval "pl=\$label_$pu"
    pr='done'
    if [ -e "$pp" ] || [ -L "$pp" ]; then
      rm -f -- "$pp"
      printf 'Cannot give %s its name\n' "$po" >>"$job.$pu.log"
      failed=$pb failures=$px
      failed_source "$psrc"
      pb=$failed px=$failures pr=failed
    fi
    [ -z "$progress_file" ] || [ -z "$pn" ] || progress end "$pn" "$pr"
    printf '%s %s %s\n%s' "$pf" "$pb" "$ps" "$px" >"$state/$pu.status"
    if [ "$pb" = 0 ]; then
      # shellcheck disable=SC1010 # done is printf's argument here
      printf "$line_format %-7s %s  %s s\n" "$pu" done "$pl" "$ps"
    else
      printf "$line_format %-7s %s  see %s\n" "$pu" FAILED "$pl" "$job.$pu.log"
    fi
  done
  pending=0
  [ "$pleft" -gt 0 ] || return 0
  set --
  while [ "$pleft" -gt 0 ]; do
    eval "set -- \"\$@\" \"\$pleft_$pleft\""
    pleft=$((pleft - 1))
  done
  rmdir -- "$@" 2>/dev/null
  return 0
}
# halt STATUS: ends every worker and tool of the job (they share its process group);
# each worker removes the file it was making
halt() {
  trap '' HUP INT TERM
  kill -TERM 0 2>/dev/null
  # The clock keeps nothing that must be cleaned up, and waiting for it could hang the
  # job if it outlived the signal: it ends for good, and only the workers are waited for.
  [ -z "$clock" ] || kill -KILL "$clock" 2>/dev/null
  # shellcheck disable=SC2086 # the workers' ids, one word each
  wait $workers
  status=$1
  account
  exit "$1"
}
trap 'halt 129' HUP
trap 'halt 130' INT
trap 'halt 143' TERM
# account [ENDED]: what the units' notes say, in list order: the counts and failed sources
# for the summary, and JOB.result for a front end; only the logs of failed units stay.
# Once every worker ended (ENDED given), a unit begun without a note lost its worker, and
# its sources count as failed. A stopped job's status (halt's) stays that of its signal,
# so that a front end tells it stopped rather than finished.
account() {
  ended=${1-} files=0 failed=0 failures= results= i=0
  set --
  while [ "$i" -lt "$units" ]; do
    i=$((i + 1))
    if [ ! -f "$state/$i.status" ] && [ -n "$ended" ] && [ -f "$state/$i.sources" ]; then
      while IFS= read -r l; do
        files=$((files + 1)) failed=$((failed + 1)) failures="$failures$l
"
      done <"$state/$i.sources"
      printf 'The worker of this unit ended before it did\n' >>"$job.$i.log"
      results="${results}unit $i failed 0 $job.$i.log
"
      continue
    fi
    if [ ! -f "$state/$i.status" ]; then
      results="${results}unit $i not-run
"
      [ "$status" -ge 128 ] || status=1
      set -- "$@" "$job.$i.log"
      continue
    fi
    {
      read -r f b s
      while IFS= read -r l; do
        failures="$failures$l
"
      done
    } <"$state/$i.status"
    files=$((files + f)) failed=$((failed + b))
    if [ "$b" = 0 ]; then
      results="${results}unit $i done $s
"
      set -- "$@" "$job.$i.log"
    else
      results="${results}unit $i failed $s $job.$i.log
"
    fi
  done
  rm -rf -- "$state" "$@"
  [ "$failed" = 0 ] || [ "$status" -ge 128 ] || status=1
  printf 'dunefold-result 1\n%sfiles %s\nfailed %s\nstatus %s\n' "$results" "$files" \
    "$failed" "$status" >"$job.result"
}
# run_units WORKERS: runs the units, then tells how they went
run_units() {
  mkdir -p -- "$state" && date +%s >"$state/clock" || exit 1
  tick >/dev/null 2>&1 &
  clock=$! workers= n=0
  while [ "$n" -lt "$1" ]; do
    n=$((n + 1))
    worker "$n" &
    workers="$workers $!"
  done
  # shellcheck disable=SC2086 # the workers' ids, one word each
  wait $workers
  kill "$clock" 2>/dev/null
  left_stages
  account ended
  summary
}
# left_stages: removes the hidden folders that workers which died left; only a whole
# path of a folder named as this job's workers name theirs is taken (a line of a path
# that held a line break is never one)
left_stages() {
  [ -f "$state/stages" ] || return 0
  while IFS= read -r d; do
    case $d in /*) ;; *) continue ;; esac
    case ${d##*/} in
      .dunefold-"$$"-*[!0-9]* | .dunefold-"$$"-) ;;
      .dunefold-"$$"-*) [ ! -d "$d" ] || rm -rf -- "$d" ;;
    esac
  done <"$state/stages"
}
