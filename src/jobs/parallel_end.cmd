:: The end of a batch job whose units run several at a time, after its units. The build
:: leaves out these opening notes (up to the first empty line) and every line that starts
:: with ::, writes the lines with CR LF, and fills in @UNITS@ (how many units), @WORKERS@
:: (how many run at once), @WIDTH@ (the digits of @UNITS@) and @PAUSE@ (the pause trailer
:: when wanted, after the line that frees the job's outputs, else no line at all).
:: Every unit of a worker is a `call :unitN` with its output in the unit's log; a unit
:: failed when its last tool failed or a file it makes is missing. cmd has no `wait`: the
:: first worker is this script itself, and then it waits for the others' end marks. Some
:: cmd builds (Wine's) neither report md's outcome reliably, nor goto out of a FOR, nor
:: redirect a parenthesised echo: the lines keep to what every cmd does alike.

:main
:: The script by a path from the program folder, where every worker starts too: a path
:: with & or ^ does not survive start and cmd /c whole, and one with % does not survive
:: %0 under every cmd (Wine's expands a %NAME% that %~f0 brings in, and a folder named
:: with %CD% sends it round for ever), so no line holds the full path.
set "job=%~nx0"
if not exist "%job%" set "job=jobs\%~nx0"
if not exist "%job%" echo This job runs only from its program folder. & exit /b 1
:: The run copy that a front end started tells it each file's start and end.
set "progress="
if exist "jobs\%~nx0" set "progress=%job%.progress"
set "state=%job%.units"
rd /s /q "%state%" 2>nul
md "%state%"
:: One token per unit: the worker that renames it to its own name has claimed the unit,
:: and only one rename of a file can succeed.
for /l %%i in (1,1,@UNITS@) do type nul >"%state%\%%i"
for /l %%w in (2,1,@WORKERS@) do start "" /b cmd /c call "%job%" :worker %%w
call :worker :worker 1
:wait
set pending=
for /l %%w in (2,1,@WORKERS@) do if not exist "%state%\worker%%w.end" set pending=%%w
if not defined pending goto waited
ping -n 2 127.0.0.1 >nul 2>&1
goto wait
:waited
set /a failed=0
set /a files=0
set /a failed_files=0
>"%job%.result" echo dunefold-result 1
for /l %%i in (1,1,@UNITS@) do call :result %%i
:: The terminal counts files, a gapless album its tracks.
set /a done=files-failed_files
set "noun=files"
if %files%==1 set "noun=file"
>>"%job%.result" echo units @UNITS@
>>"%job%.result" echo failed %failed%
>&2 echo %files% %noun%: %done% done, %failed_files% failed
for /l %%i in (1,1,@UNITS@) do if exist "%state%\%%i.failed" >&2 type "%state%\%%i.failed"
rd /s /q "%state%"
set status=0
if not %failed%==0 set status=1
>>"%job%.result" echo status %status%
@PAUSE@
exit /b %status%
:result
call :unit%1 files
set /a files+=unit_files
if exist "%state%\%1.failed" goto result_failed
>>"%job%.result" echo unit %1 done -
del "%job%.%1.log"
goto :eof
:result_failed
set /a failed+=1
set /a failed_files+=unit_files
>>"%job%.result" echo unit %1 failed - %job%.%1.log
goto :eof
:worker
:: Each worker tells its files' starts and ends in a file of its own: two cmd processes
:: appending to one file at once can lose a line.
if defined progress set "progress=%job%.progress.%2"
set /a unit=0
:claim
set /a unit+=1
if %unit% gtr @UNITS@ goto claimed
ren "%state%\%unit%" "%unit%.%2" 2>nul
if not exist "%state%\%unit%.%2" goto claim
call :run %unit%
goto claim
:claimed
type nul >"%state%\worker%2.end"
goto :eof
:run
set "n=          %1"
set "n=[%n:~-@WIDTH@%/@UNITS@]"
call :unit%1 say started
if defined progress call :unit%1 start
call :unit%1 >"%job%.%1.log" 2>&1
if errorlevel 1 goto unit_failed
set missing=
call :unit%1 check
if defined missing goto unit_failed
call :unit%1 say "done   "
if defined progress call :unit%1 end done
goto :eof
:unit_failed
>"%state%\%1.failed" call :unit%1 name
call :unit%1 failed
if defined progress call :unit%1 end failed
