#include "jobs/script_dialect.h"

#include "common/text.h"

namespace dunefold {

namespace {

// The file beside the quoted output that holds a decoder's audio for LAME.
std::string DecodedAudio(std::string_view quotedOutput) {
  std::string audio(quotedOutput);
  audio.insert(audio.size() - 1, ".decoded.wav");
  return audio;
}

class BatchDialect final : public ScriptDialect {
 public:
  Dialect Kind() const override { return Dialect::Batch; }
  std::string_view Eol() const override { return "\r\n"; }
  std::string_view ScriptFileName() const override { return "go.bat"; }

  // cmd expands %VAR% even between double quotes, so a % in data is doubled.
  std::string Quote(std::string_view piece) const override {
    std::string out = "\"";
    for (char c : piece) {
      if (c == '%') out += '%';
      out += c;
    }
    out += '"';
    return out;
  }

  // cmd has no escape for a double quote inside quotes: it would end them and let cmd
  // read the rest as commands. A line break ends the command. A trailing backslash
  // makes the tool's C runtime read the closing quote as text, so the next argument
  // joins this one.
  bool CarriesWhole(std::string_view piece) const override {
    return piece.find_first_of("\"\r\n") == std::string_view::npos &&
           (piece.empty() || piece.back() != '\\');
  }

  std::string Header(std::string_view programFolder) const override {
    std::string out = "@echo off\r\n";
    out += programFolder.substr(0, 2);  // the drive, as in D:
    out += "\r\ncd ";
    out += Quote(programFolder);
    out += "\r\n";
    return out;
  }

  std::string Win2dosLine() const override { return "win2dos go.bat\r\n"; }
  std::string EchoBlankLine() const override { return "echo.\r\n"; }
  std::string PauseTrailer() const override { return "echo.\r\npause"; }

  std::string NogapOutFolder(std::string_view outputFolder) const override {
    return std::string(outputFolder.substr(0, outputFolder.empty() ? 0 : outputFolder.size() - 1));
  }

  // The batch job keeps its plain lines: a tool writes straight to its output.
  std::string JobPrologue() const override { return {}; }
  std::string JobEnd(bool pauseWanted) const override {
    return pauseWanted ? PauseTrailer() : std::string();
  }
  std::string FileStart(std::string_view, std::string_view, std::string_view) const override {
    return {};
  }
  std::string Target(std::string_view quotedOutput) const override {
    return std::string(quotedOutput);
  }
  std::string ConversionLine(std::string_view decoder, std::string_view command) const override {
    std::string line;
    if (!decoder.empty()) line.append(decoder).append(" | ");
    line.append(command).append(Eol());
    return line;
  }
  // A tool that fails leaves no output under the name the user would trust: LAME's part
  // of a file is removed. cmd keeps the status of a pipe's last command only, so the
  // decoder writes the audio to a file beside the output, which LAME reads once the
  // decoder has succeeded. Each status is read on the line after its tool, from
  // %errorlevel%, which holds a negative status too (a tool that crashed); some cmd
  // builds (Wine's) run the right side of && and || whatever the status.
  std::string ConversionLines(std::string_view decoder, std::string_view command,
                              std::string_view quotedOutput) const override {
    const std::string output(quotedOutput);
    const std::string removeOutput = "if not %errorlevel%==0 del " + output + " 2>nul\r\n";
    if (decoder.empty()) return std::string(command) + "\r\n" + removeOutput;
    const std::string audio = DecodedAudio(quotedOutput);
    std::string lines = std::string(decoder) + " >" + audio + "\r\n";
    lines += "if %errorlevel%==0 " + std::string(command) + " <" + audio + "\r\n";
    lines += removeOutput;
    lines += "del " + audio + " 2>nul\r\n";
    return lines;
  }
  std::string UnreadableLine() const override { return {}; }
  std::string TagLine(std::string_view, std::string tagLine) const override { return tagLine; }
  std::string TagLineFor(std::string_view, std::string_view quotedOutput,
                         std::string tagLine) const override {
    return "if exist " + std::string(quotedOutput) + " " + tagLine;
  }
  std::string DecodeCommand(SourceFormat, std::string_view, std::string_view,
                            std::string_view) const override {
    return {};
  }
  std::string AlbumStart(const std::vector<QuotedTrack>&) const override { return {}; }
  std::string NogapOutArgument(std::string_view quotedFolder) const override {
    return quotedFolder.empty() ? std::string() : "--nogapout " + std::string(quotedFolder);
  }
  std::string AlbumCallLine(std::string_view call) const override {
    return std::string(call) + std::string(Eol());
  }
  // A failed call takes back the album's outputs (the job makes none that is there).
  std::string AlbumCallLines(std::string_view call,
                             const std::vector<QuotedTrack>& tracks) const override {
    std::string lines = std::string(call) + "\r\n";
    if (tracks.empty()) return lines;
    lines += "if not %errorlevel%==0 del";
    for (const auto& track : tracks) lines += " " + track.second;
    return lines + " 2>nul\r\n";
  }
  bool TagsFollowTheirAlbum() const override { return false; }

  // Workers are this same script started again with `:worker W` (so the job stays one
  // file): the line after the cd sends them to the worker part before win2dos runs.
  std::string ParallelHeader(std::string_view programFolder) const override {
    return Header(programFolder) + "if \"%~1\"==\":worker\" goto worker\r\n";
  }
  std::string ParallelPrologue() const override { return "goto main\r\n"; }
  // Called with an argument a unit only speaks of itself: its line on the terminal, its
  // name, or whether its files are there. The names are written out in each line rather
  // than kept in a variable, since some cmd builds expand a % that a variable's value
  // brings in.
  std::string UnitStart(std::size_t index, std::string_view label,
                        const std::vector<std::string>& quotedOutputs,
                        std::string_view programFolder) const override {
    const std::string n = std::to_string(index);
    const std::string name = Quote(label);
    std::string start = ":unit" + n + "\r\n";
    start += "if \"%1\"==\"say\" echo %n% %~2 " + name + "\r\n";
    start += "if \"%1\"==\"name\" echo " + name + "\r\n";
    // The log's path: the program folder written out, the job's own name (no % in it)
    // from the variable, all between one pair of quotes.
    std::string log = Quote(programFolder);
    log.pop_back();
    log += "\\%job%." + n + ".log\"";
    start += "if \"%1\"==\"failed\" echo %n% FAILED  " + name + "  see " + log + "\r\n";
    for (const auto& output : quotedOutputs)
      start += "if \"%1\"==\"check\" if not exist " + output + " set missing=1\r\n";
    return start + "if not \"%1\"==\"\" goto :eof\r\n";
  }
  std::string UnitEnd() const override { return "goto :eof\r\n"; }
  std::string ParallelEnd(std::size_t units, std::size_t workers, bool pauseWanted) const override;
};

// The end of a batch job whose units run several at a time. Every unit of a worker is a
// `call :unitN` with its output in the unit's log; a unit failed when its last tool
// failed or a file it makes is missing. cmd has no `wait`: the first worker is this
// script itself, and then it waits for the others' end marks. Some cmd builds (Wine's)
// neither report md's outcome reliably, nor goto out of a FOR, nor redirect a
// parenthesised echo: the lines keep to what every cmd does alike.
std::string BatchDialect::ParallelEnd(std::size_t units, std::size_t workers,
                                      bool pauseWanted) const {
  const std::string u = std::to_string(units);
  const std::string w = std::to_string(workers);
  const std::string width = std::to_string(u.size());
  std::string t;
  const auto line = [&](std::string_view text) { t.append(text).append("\r\n"); };
  line(":main");
  // The script by a path from the program folder, where every worker starts too: a
  // path with & or ^ does not survive start and cmd /c whole, and one with % does not
  // survive %0 under every cmd (Wine's expands a %NAME% that %~f0 brings in, and a
  // folder named with %CD% sends it round for ever), so no line holds the full path.
  line("set \"job=%~nx0\"");
  line("if not exist \"%job%\" set \"job=jobs\\%~nx0\"");
  line("if not exist \"%job%\" echo This job runs only from its program folder. & exit /b 1");
  line("set \"state=%job%.units\"");
  line("rd /s /q \"%state%\" 2>nul");
  line("md \"%state%\"");
  // One token per unit: the worker that renames it to its own name has claimed the
  // unit, and only one rename of a file can succeed.
  line("for /l %%i in (1,1," + u + ") do type nul >\"%state%\\%%i\"");
  line("for /l %%w in (2,1," + w + ") do start \"\" /b cmd /c call \"%job%\" :worker %%w");
  line("call :worker :worker 1");
  line(":wait");
  line("set pending=");
  line("for /l %%w in (2,1," + w + ") do if not exist \"%state%\\worker%%w.end\" set pending=%%w");
  line("if not defined pending goto waited");
  line("ping -n 2 127.0.0.1 >nul 2>&1");
  line("goto wait");
  line(":waited");
  line("set /a failed=0");
  line(">\"%job%.result\" echo dunefold-result 1");
  line("for /l %%i in (1,1," + u + ") do call :result %%i");
  line("set /a done=" + u + "-failed");
  line(">>\"%job%.result\" echo units " + u);
  line(">>\"%job%.result\" echo failed %failed%");
  line(">&2 echo " + u + (units == 1 ? " unit" : " units") + ": %done% done, %failed% failed");
  line("for /l %%i in (1,1," + u +
       ") do if exist \"%state%\\%%i.failed\" >&2 type \"%state%\\%%i.failed\"");
  line("rd /s /q \"%state%\"");
  line("set status=0");
  line("if not %failed%==0 set status=1");
  line(">>\"%job%.result\" echo status %status%");
  if (pauseWanted) line(PauseTrailer());
  line("exit /b %status%");
  line(":result");
  line("if exist \"%state%\\%1.failed\" goto result_failed");
  line(">>\"%job%.result\" echo unit %1 done -");
  line("del \"%job%.%1.log\"");
  line("goto :eof");
  line(":result_failed");
  line("set /a failed+=1");
  line(">>\"%job%.result\" echo unit %1 failed - %job%.%1.log");
  line("goto :eof");
  line(":worker");
  line("set /a unit=0");
  line(":claim");
  line("set /a unit+=1");
  line("if %unit% gtr " + u + " goto claimed");
  line("ren \"%state%\\%unit%\" \"%unit%.%2\" 2>nul");
  line("if not exist \"%state%\\%unit%.%2\" goto claim");
  line("call :run %unit%");
  line("goto claim");
  line(":claimed");
  line("type nul >\"%state%\\worker%2.end\"");
  line("goto :eof");
  line(":run");
  line("set \"n=          %1\"");
  line("set \"n=[%n:~-" + width + "%/" + u + "]\"");
  line("call :unit%1 say started");
  line("call :unit%1 >\"%job%.%1.log\" 2>&1");
  line("if errorlevel 1 goto unit_failed");
  line("set missing=");
  line("call :unit%1 check");
  line("if defined missing goto unit_failed");
  line("call :unit%1 say \"done   \"");
  line("goto :eof");
  line(":unit_failed");
  line(">\"%state%\\%1.failed\" call :unit%1 name");
  t += "call :unit%1 failed";
  return t;
}

// The functions every sh job starts with. Each file is made under a hidden name in its
// output folder (a rename there cannot fail half way), so a failed or interrupted step
// never leaves a partial file under the name a user or a later job would trust.
constexpr std::string_view kShJobFunctions =
    R"SH(# Each file is made under a hidden name beside its output and takes its own name
# only when every step of it succeeded; the end tells what failed.
files=0 failed=0 failures= part= stage= unit=0 bad= status=0 batch= staged= held= nl='
'
exec 4>&1
# failed_source SOURCE: counts a source that did not become a good output; a line break
# in its name is shown as \n, so that each source stays one entry
failed_source() {
  failed=$((failed + 1)) left=$1 shown=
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
  files=$((files + 1)) src=$1 out=$2 bad= staged=
  case $2 in */*) part=${2%/*}/.${2##*/}.part-$$ ;; *) part=.$2.part-$$ ;; esac
  [ -z "${3-}" ] || part=$3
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
  if [ "$s" = 0 ] && [ ! -d "$out" ]; then
    if [ -n "$staged" ]; then held=$part part=; return 0; fi
    if mv -f -- "$part" "$out"; then part=; return 0; fi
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
# tagged SOURCE COMMAND...: tags an output that was made; a failed tag keeps the file
tagged() {
  [ -z "$bad" ] || return 0
  t=$1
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
  "$@" || failed_source "$t"
}
# album SOURCE OUTPUT...: one call makes a whole album in a hidden folder beside its first
# output; the files take their names only when every one of them was made
album() {
  bad= tracks=0
  case $2 in */*) stage=${2%/*}/.dunefold-album-$$-$unit ;; *) stage=.dunefold-album-$$-$unit ;; esac
  while [ $# -gt 1 ]; do
    tracks=$((tracks + 1))
    eval "src_$tracks=\$1 out_$tracks=\$2"
    shift 2
  done
  files=$((files + tracks))
  rm -rf -- "$stage"
  mkdir -- "$stage" || stage=
}
# album_ready: whether the album's folder is there for the call
album_ready() {
  [ -n "$stage" ]
}
# album_made STATUS: moves the album's files into place; a failed call fails every track
# and leaves the old files as they were, a track that came out empty fails alone
album_made() {
  i=0
  while [ "$i" -lt "$tracks" ]; do
    i=$((i + 1))
    eval "o=\$out_$i t=\$src_$i"
    if [ "$1" = 0 ] && [ ! -s "$stage/${o##*/}" ]; then
      printf 'Nothing came out for %s\n' "$t" >&2
    fi
    if [ "$1" != 0 ] || [ ! -s "$stage/${o##*/}" ] || [ -d "$o" ] ||
      ! mv -f -- "$stage/${o##*/}" "$o"; then
      bad=1
      failed_source "$t"
    fi
  done
  [ -z "$stage" ] || rm -rf -- "$stage"
  stage=
  [ -z "$bad" ]
}
# stop STATUS: an interrupted job leaves no part of a file behind
stop() {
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
  noun=files
  [ "$files" != 1 ] || noun=file
  printf '%s %s: %s done, %s failed\n%s' "$files" "$noun" $((files - failed)) "$failed" \
    "$failures" >&2
  [ "$failed" = 0 ] || status=1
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
)SH";

// The functions of a sh job whose units run several at a time, after the ones above.
// Workers run in the background; each walks the units in order and runs one only when
// it makes the unit's claim file (under noclobber only one worker can), so no unit runs
// twice and none is left. Tools write to the unit's log; the terminal gets a line as a
// unit starts and ends.
constexpr std::string_view kShParallelFunctions =
    R"SH(# The units run several at a time; each unit's tools write to JOB.UNIT.log.
state=$job.units-$$ pending=0 placed_at= stage_dir=
# run_unit I: runs unit I here, its output in its log, and notes how it went
run_unit() {
  unit=$1 log=$job.$1.log
  eval "label=\$label_$1"
  printf "$line_format %-7s %s\n" "$1" started "$label"
  t0=$t1
  files=0 failed=0 failures= held=
  "unit_$1" >"$log" 2>&1 4>&1
  read -r t1 <"$state/clock"
  if [ -n "$held" ]; then
    # Its note and its end wait for its name, given with others' once a second.
    pending=$((pending + 1))
    eval "hp_$pending=\$held ho_$pending=\$out hu_$pending=\$1 hf_$pending=\$files" \
      "hb_$pending=\$failed hs_$pending=\$((t1 - t0)) hx_$pending=\$failures hsrc_$pending=\$src"
    held=
    if [ "$t1" != "$placed_at" ] || [ "$pending" -ge 200 ]; then
      place_units
      placed_at=$t1
    fi
    return 0
  fi
  printf '%s %s %s\n%s' "$files" "$failed" $((t1 - t0)) "$failures" >"$state/$1.status"
  if [ "$failed" = 0 ]; then
    printf "$line_format %-7s %s  %s s\n" "$1" done "$label" $((t1 - t0))
  else
    printf "$line_format %-7s %s  see %s\n" "$1" FAILED "$label" "$log"
  fi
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
    stage_dir=$d
  fi
  part=$d/${out##*/} staged=1
}
# place_units: the files held since the last call take their names (one rename call for
# each folder, a link there replaced and never written through, a folder in the way
# refused), then each of their units' notes is written and its end told; a folder of the
# worker's that it left is removed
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
    eval "pp=\$hp_$pi po=\$ho_$pi pu=\$hu_$pi pf=\$hf_$pi pb=\$hb_$pi ps=\$hs_$pi" \
      "px=\$hx_$pi psrc=\$hsrc_$pi"
    eval "pl=\$label_$pu"
    if [ -e "$pp" ] || [ -L "$pp" ]; then
      rm -f -- "$pp"
      printf 'Cannot give %s its name\n' "$po" >>"$job.$pu.log"
      failed=$pb failures=$px
      failed_source "$psrc"
      pb=$failed px=$failures
    fi
    printf '%s %s %s\n%s' "$pf" "$pb" "$ps" "$px" >"$state/$pu.status"
    if [ "$pb" = 0 ]; then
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
  wait $workers
  status=$1
  account
  exit "$1"
}
trap 'halt 129' HUP
trap 'halt 130' INT
trap 'halt 143' TERM
# account: what the units' notes say, in list order: the counts and failed sources for
# the summary, and JOB.result for a front end; only the logs of failed units stay
account() {
  files=0 failed=0 failures= results= i=0
  set --
  while [ "$i" -lt "$units" ]; do
    i=$((i + 1))
    if [ ! -f "$state/$i.status" ]; then
      results="${results}unit $i not-run
"
      status=1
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
  [ "$failed" = 0 ] || status=1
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
  wait $workers
  kill "$clock" 2>/dev/null
  account
  summary
}
)SH";

class ShDialect final : public ScriptDialect {
 public:
  Dialect Kind() const override { return Dialect::Sh; }
  std::string_view Eol() const override { return "\n"; }
  std::string_view ScriptFileName() const override { return "go.sh"; }

  std::string Quote(std::string_view piece) const override {
    std::string out = "'";
    for (char c : piece) {
      if (c == '\'')
        out += "'\\''";
      else
        out += c;
    }
    out += '\'';
    return out;
  }

  // Single quotes carry every byte but the quote itself, which Quote writes apart.
  bool CarriesWhole(std::string_view) const override { return true; }

  std::string Header(std::string_view programFolder) const override {
    return "#!/bin/sh\ncd " + Quote(programFolder) + "\n";
  }

  std::string Win2dosLine() const override { return {}; }
  std::string EchoBlankLine() const override { return "echo\n"; }
  std::string PauseTrailer() const override {
    return "echo\nprintf 'Press Enter to continue . . . '; read -r _";
  }

  std::string DecoderCommand(SourceFormat format, std::string_view quotedTool,
                             std::string_view quotedSource) const override {
    // Today's oggdec and wvunpack write to standard output only when asked with -o -.
    switch (format) {
      case SourceFormat::Ogg:
        return std::string(quotedTool) + "-o - " + std::string(quotedSource);
      case SourceFormat::WavPack:
        return std::string(quotedTool) + std::string(quotedSource) + " -o -";
      default:
        return ScriptDialect::DecoderCommand(format, quotedTool, quotedSource);
    }
  }

  std::string NogapOutFolder(std::string_view outputFolder) const override {
    if (outputFolder.size() <= 1) return std::string(outputFolder);
    return std::string(outputFolder.substr(0, outputFolder.size() - 1));
  }

  std::string JobPrologue() const override { return std::string(kShJobFunctions); }

  // The summary comes before the pause, and the status after it, so that a terminal
  // left open shows the summary and the caller still learns the outcome.
  // A program that starts the job and wants its result names the file in
  // DUNEFOLD_RESULT; run by hand, the job writes none. Only the job's own result file is
  // written, whatever else a DUNEFOLD_RESULT inherited from elsewhere names.
  std::string JobEnd(bool pauseWanted) const override {
    std::string end =
        "summary\ncase $DUNEFOLD_RESULT in \"$0.result\") tell_result \"$0.result\" ;; esac\n";
    if (pauseWanted) end += PauseTrailer() + "\n";
    return end + "exit \"$status\"";
  }

  std::string FileStart(std::string_view quotedSource, std::string_view quotedOutput,
                        std::string_view quotedWorkingPath) const override {
    std::string line = "begin " + std::string(quotedSource) + " " + std::string(quotedOutput);
    if (!quotedWorkingPath.empty()) line += " " + std::string(quotedWorkingPath);
    return line + "\n";
  }
  std::string Target(std::string_view) const override { return "\"$part\""; }

  // sh keeps only the status of a pipe's last command: the decoder's status comes out
  // through fd 3 while LAME's output goes to the script's own (fd 4).
  std::string ConversionLine(std::string_view decoder, std::string_view command) const override {
    if (decoder.empty()) return std::string(command) + "; made $?\n";
    return "rc=$( { { " + std::string(decoder) + "; echo $? >&3; } | " + std::string(command) +
           " >&4; } 3>&1 ); made $? \"$rc\"\n";
  }
  std::string UnreadableLine() const override { return "unreadable\n"; }
  std::string TagLine(std::string_view quotedSource, std::string tagLine) const override {
    return "tagged " + std::string(quotedSource) + " " + tagLine;
  }

  // Debian's LAME reads more than MPEG audio through libsndfile, not always as the
  // format's own decoder does (Ogg Vorbis came out louder and clipped), so only MPEG
  // audio and what no decoder is known for go to LAME.
  std::string DecodeCommand(SourceFormat format, std::string_view quotedTool,
                            std::string_view quotedSource, std::string_view target) const override {
    switch (format) {
      case SourceFormat::Direct:
        return {};
      case SourceFormat::Aac:
        // On standard output faad leaves the WAV header's lengths at zero.
        return std::string(quotedTool) + "-o " + std::string(target) + " " +
               std::string(quotedSource);
      default:
        return DecoderCommand(format, quotedTool, quotedSource) + " > " + std::string(target);
    }
  }

  std::string AlbumStart(const std::vector<QuotedTrack>& tracks) const override {
    std::string line = "album";
    for (const auto& [source, output] : tracks) line += " " + source + " " + output;
    return line + "\n";
  }
  std::string NogapOutArgument(std::string_view) const override { return "--nogapout \"$stage\""; }
  std::string AlbumCallLine(std::string_view call) const override {
    if (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    return "album_ready && " + std::string(call) + "; album_made $?\n";
  }
  bool TagsFollowTheirAlbum() const override { return true; }

  // The script's path is taken before the cd, while a relative one still leads to it.
  // Its logs and result are named after it; a go.sh run by hand keeps them in the jobs
  // folder under a name of their own, where they are swept like every ended job's.
  std::string ParallelHeader(std::string_view programFolder) const override {
    return "#!/bin/sh\ncase $0 in /*) job=$0 ;; *) job=$PWD/$0 ;; esac\ncd " +
           Quote(programFolder) +
           "\ncase ${job##*/} in go-*) ;; *) mkdir -p jobs 2>/dev/null && job=$PWD/jobs/go-$$.sh "
           ";; "
           "esac\n";
  }
  std::string ParallelPrologue() const override {
    return std::string(kShJobFunctions) + std::string(kShParallelFunctions);
  }
  std::string UnitStart(std::size_t index, std::string_view label, const std::vector<std::string>&,
                        std::string_view) const override {
    const std::string n = std::to_string(index);
    return "label_" + n + "=" + Quote(label) + "\nunit_" + n + "() {\n";
  }
  std::string UnitEnd() const override { return "}\n"; }
  std::string ParallelEnd(std::size_t units, std::size_t workers, bool pauseWanted) const override {
    const std::string total = std::to_string(units);
    std::string end = "units=" + total + " line_format='[%" + std::to_string(total.size()) + "d/" +
                      total + "]'\nrun_units " + std::to_string(workers) + "\n";
    if (pauseWanted) end += PauseTrailer() + "\n";
    return end + "exit \"$status\"";
  }
};

}  // namespace

std::string ScriptDialect::DecoderCommand(SourceFormat format, std::string_view quotedTool,
                                          std::string_view quotedSource) const {
  std::string out(quotedTool);
  const std::string src(quotedSource);
  switch (format) {
    case SourceFormat::Ogg:
      return out + "-o " + src;
    case SourceFormat::Aac:
      return out + "-w " + src;
    case SourceFormat::MusePack:
      return out + src + " -";
    case SourceFormat::Flac:
      return out + "-dcs " + src;
    case SourceFormat::La:
      return out + "-console " + src;
    case SourceFormat::Lpac:
      return out + "-x " + src + " -";
    case SourceFormat::Monkey:
      return out + src + " - -d";
    case SourceFormat::OptimFrog:
      return out + "d " + src + " -";
    case SourceFormat::Shorten:
      return out + "-x " + src + " -";
    case SourceFormat::WavPack:
      return out + src + " -";
    case SourceFormat::Direct:
      break;
  }
  return {};
}

const ScriptDialect& DialectFor(Dialect dialect) {
  static const BatchDialect batch;
  static const ShDialect sh;
  if (dialect == Dialect::Batch) return batch;
  return sh;
}

std::string QuoteToolPath(std::string_view path, const ScriptDialect& dialect) {
  return dialect.Quote(path) + " ";
}

}  // namespace dunefold
