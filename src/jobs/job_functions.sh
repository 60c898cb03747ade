# shellcheck shell=sh
# The functions every sh job starts with, after its header. The build leaves out these
# opening notes (up to the first empty line) and the lines for shellcheck; the rest is the
# job's text byte for byte. Each file is made under a hidden name in its output folder (a
# rename there cannot fail half way), so a failed or interrupted step never leaves a
# partial file under the name a user or a later job would trust.
# An empty value is written as `name=`, on purpose:
# shellcheck disable=SC1007

# Each file is made under a hidden name beside its output and takes its own name
# only when every step of it succeeded; the end tells what failed.
files=0 failed=0 failures= part= stage= unit=0 bad= status=0 tracks=0 opened= batch= staged= held= tagging= nl='
'
exec 4>&1
# A program that follows the job names its result file; the job then tells it each file's
# start and end in JOB.progress beside it.
progress_file=
case ${DUNEFOLD_RESULT-} in "$0.result") progress_file=$0.progress ;; esac
# progress WORD...: one line for the program that follows the job, written in one piece
progress() {
  printf '%s\n' "$*" >>"$progress_file"
}
# finish: tells how the file, or the album's files, begun last ended
finish() {
  [ -n "$opened" ] || return 0
  if [ "$tracks" = 0 ]; then
    r='done'
    [ "$failed" = "$failed_at" ] || r=failed
    progress end "$opened" "$r"
  else
    k=0
    while [ "$k" -lt "$tracks" ]; do
      k=$((k + 1))
      eval "r=\${bad_$k:+failed}"
      progress end $((opened + k - 1)) "${r:-done}"
    done
  fi
  opened=
}
# failed_source SOURCE: counts a source that did not become a good output; a line break
# in its name is shown as \n, so that each source stays one entry
failed_source() {
  failed=$((failed + 1)) left=$1 shown= k=0
  while [ "$k" -lt "$tracks" ]; do
    k=$((k + 1))
    eval "[ \"\$src_$k\" != \"\$1\" ] || bad_$k=1"
  done
  while :; do
    case $left in
      *"$nl"*) shown=$shown${left%%"$nl"*}'\n' left=${left#*"$nl"} ;;
      *) break ;;
    esac
  done
  failures="$failures$shown$left
"
}
# begin SOURCE OUTPUT [WORKING]: the next file is made as .NAME.part-PID beside OUTPUT,
# or under WORKING where that name would be too long for the system; a worker of a job
# of many units makes it in a hidden folder of its own instead (see hold_in_stage)
begin() {
  files=$((files + 1)) src=$1 out=$2 bad= tracks=0 staged=
  if [ -n "$progress_file" ]; then
    finish
    opened=$files failed_at=$failed
    progress start "$files" "$unit"
  fi
  case $2 in */*) part=${2%/*}/.${2##*/}.part-$$ ;; *) part=.$2.part-$$ ;; esac
  [ -z "${3-}" ] || part=$3
  [ -z "$batch" ] || noted "$1"
  [ -z "$batch" ] || [ -n "${3-}" ] || hold_in_stage
}
# made STATUS...: with every status 0 and something made, the file takes its name (a
# link there is replaced, never written through), else it is removed; a file made in a
# worker's folder is held complete there until the worker gives it its name
made() {
  s=0
  for s in "$@"; do [ "$s" = 0 ] || break; done
  if [ "$s" = 0 ] && [ ! -s "$part" ]; then
    printf 'Nothing came out for %s\n' "$src" >&2
    s=1
  fi
  # A decoder writes its WAV through its standard output and does not learn when the
  # last of it could not be written: on a full disk a cut file would pass for whole.
  case $out in
    *.wav)
      if [ "$s" = 0 ] && full "$part"; then
        printf 'The disk is full: %s\n' "$out" >&2
        s=1
      fi
      ;;
  esac
  if [ "$s" = 0 ] && [ ! -d "$out" ]; then
    dated "$src" "$part"
    if [ -n "$staged" ]; then
      held=$part part=
      return 0
    fi
    if mv -f -- "$part" "$out"; then
      part=
      return 0
    fi
  fi
  rm -f -- "$part"
  part= bad=1
  failed_source "$src"
  return 1
}
# unreadable: a source of a kind the job has no decoder for
unreadable() {
  printf 'No decoder for this kind of file: %s\n' "$src" >&2
  part= bad=1
  failed_source "$src"
}
# tagged SOURCE COMMAND... OUTPUT: tags an output that was made (of an album: the track of
# that source); a failed or interrupted tag keeps the file, but dated back (see stale)
tagged() {
  t=$1 r=$bad k=0
  while [ "$k" -lt "$tracks" ]; do
    k=$((k + 1))
    eval "[ \"\$src_$k\" != \"\$t\" ] || r=\$bad_$k"
  done
  [ -z "$r" ] || return 0
  shift
  if [ -n "$held" ]; then
    # The tag goes on the file under its own name, which it takes now.
    if [ ! -d "$out" ] && mv -f -- "$held" "$out"; then
      held=
    else
      rm -f -- "$held"
      held= bad=1
      failed_source "$t"
      return 0
    fi
  fi
  for tagging in "$@"; do :; done
  if "$@"; then
    dated "$t" "$tagging"
  else
    failed_source "$t"
    stale "$tagging"
  fi
  tagging=
}
# dated SOURCE FILE: a file made from a source dated ahead of the clock (another machine's,
# a camera's) takes the source's time, else it would count as older than its source and
# be made again at every run that redoes what changed
dated() {
  # shellcheck disable=SC3013 # dash, bash and busybox sh have -nt, as the unit lines use
  [ ! "$1" -nt "$2" ] || touch -c -m -r "$1" -- "$2" 2>/dev/null
}
# stale FILE: dates a file whose tag step failed back to 1980, older than its source, so
# that a later job that redoes only what changed redoes it rather than keep it untagged
stale() {
  touch -c -m -t 198001010000 -- "$1" 2>/dev/null
}
# album SOURCE OUTPUT...: one call makes a whole album in a hidden folder beside its first
# output; the files take their names only when every one of them was made
album() {
  [ -z "$progress_file" ] || finish
  bad= tracks=0
  case $2 in */*) stage=${2%/*}/.dunefold-album-$$-$unit ;; *) stage=.dunefold-album-$$-$unit ;; esac
  while [ $# -gt 1 ]; do
    tracks=$((tracks + 1))
    eval "src_$tracks=\$1 out_$tracks=\$2 bad_$tracks="
    [ -z "$batch" ] || noted "$1"
    shift 2
  done
  if [ -n "$progress_file" ] && [ "$tracks" != 0 ]; then
    opened=$((files + 1)) k=0
    while [ "$k" -lt "$tracks" ]; do
      progress start $((opened + k)) "$unit"
      k=$((k + 1))
    done
  fi
  files=$((files + tracks))
  rm -rf -- "$stage"
  mkdir -- "$stage" || stage=
}
# album_ready: whether the album's folder is there for the call
album_ready() {
  [ -n "$stage" ]
}
# album_made STATUS: moves the album's files into place; a failed call fails every track
# and leaves the old files as they were, a track that came out empty fails alone. So
# does a call that ends well on a full disk: LAME closes a gapless track without asking
# whether its last bytes were written, and a cut track would pass for whole.
album_made() {
  s=$1 i=0
  if [ "$s" = 0 ] && [ -n "$stage" ] && full "$stage"; then
    printf 'The disk is full: %s\n' "$stage" >&2
    s=1
  fi
  while [ "$i" -lt "$tracks" ]; do
    i=$((i + 1))
    eval "o=\$out_$i t=\$src_$i"
    # shellcheck disable=SC2154 # o is set by the eval above
    if [ "$s" = 0 ] && [ ! -s "$stage/${o##*/}" ]; then
      printf 'Nothing came out for %s\n' "$t" >&2
    fi
    [ "$s" != 0 ] || dated "$t" "$stage/${o##*/}"
    if [ "$s" != 0 ] || [ ! -s "$stage/${o##*/}" ] || [ -d "$o" ] ||
      ! mv -f -- "$stage/${o##*/}" "$o"; then
      bad=1
      failed_source "$t"
    fi
  done
  [ -z "$stage" ] || rm -rf -- "$stage"
  stage=
  [ -z "$bad" ]
}
# full PATH: whether the file system of the file or folder has (next to) no room left (one
# that tells no size, as some network ones, is taken as not full)
full() {
  a=$(df -Pk -- "$1" 2>/dev/null | awk 'NR == 2 && $2 > 0 { print $4 }')
  case $a in '' | *[!0-9]*) return 1 ;; esac
  [ "$a" -lt 64 ]
}
# stop STATUS: an interrupted job leaves no part of a file behind
stop() {
  [ -z "$tagging" ] || stale "$tagging"
  [ -z "$part" ] || rm -f -- "$part"
  [ -z "$held" ] || rm -f -- "$held"
  [ -z "$stage" ] || rm -rf -- "$stage"
  # A worker's units that ended before take their names; its folder goes.
  if [ -n "$batch" ]; then
    place_units
    [ -z "$stage_dir" ] || rm -rf -- "$stage_dir"
  fi
  exit "$1"
}
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM
# summary: how many files were made and which failed, on standard error
summary() {
  finish
  noun=files
  # shellcheck disable=SC2209 # the word file, not the program
  [ "$files" != 1 ] || noun=file
  printf '%s %s: %s done, %s failed\n%s' "$files" "$noun" $((files - failed)) "$failed" \
    "$failures" >&2
  [ "$failed" = 0 ] || status=1
}
# release: the job writes nothing more; while it waits for Enter at its end, its outputs
# are free for other jobs to write (a job that a program follows lists them beside it)
release() {
  [ -z "$progress_file" ] || rm -f -- "$0.outputs"
}
# tell_result FILE: how the job went, for the program that started it and asked for it
tell_result() {
  rest=$failures
  {
    echo 'dunefold-result 1'
    while [ -n "$rest" ]; do
      printf 'failed-source %s\n' "${rest%%
*}"
      rest=${rest#*
}
    done
    printf 'files %s\nfailed %s\nstatus %s\n' "$files" "$failed" "$status"
  } >"$1"
}
