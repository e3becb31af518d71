#!/bin/sh
# One desktop host run for ctest, in a fresh output folder whose sdcard and data folders the
# game uses, followed by checks on what the run left.
#   run-desktop-host.sh java library-dir host-jar script out [check...]
# Checks:
#   gamedata:DIR   before the run, a copy of DIR becomes the sdcard folder
#   datafile:FILE  before the run, a copy of FILE goes into the data folder
#   saved:NAME     the run left the file NAME in the data folder
#   frame:N        the run saved frame N, not empty
#   log:PATTERN    a line of the run's log matches PATTERN (the run then logs at debug level)
#   nolog:PATTERN  no line of the run's log matches PATTERN
#   tone:HERTZ     the run's audio.wav carries a tone of that frequency (wav_tone.py)
# The log goes to out/log and is shown when the run or a check fails.
set -eu
[ $# -ge 5 ] || {
    echo "usage: $0 java library-dir host-jar script out [check...]" >&2
    exit 2
}
java=$1 libraries=$2 jar=$3 script=$4 out=$5
shift 5

rm -rf "$out"
mkdir -p "$out"
export TARNWICK_SD_GAME_FOLDER="$out/sdcard" TARNWICK_DATA_FOLDER="$out/data"
for check in "$@"; do
    case $check in
    gamedata:*) mkdir -p "$out/sdcard" && cp -R "${check#gamedata:}/." "$out/sdcard" ;;
    datafile:*) mkdir -p "$out/data" && cp "${check#datafile:}" "$out/data/" ;;
    log:* | nolog:*) export TARNWICK_LOG_LEVEL=D ;;
    esac
done

fail() {
    echo "desktop host: $1" >&2
    cat "$out/log" >&2
    exit 1
}

"$java" -Djava.library.path="$libraries" -cp "$jar" tarnwick.desktop.DesktopHost "$script" "$out" \
    >"$out/log" 2>&1 || fail "the run failed"
for check in "$@"; do
    case $check in
    gamedata:* | datafile:*) ;;
    saved:*) [ -e "$out/data/${check#saved:}" ] || fail "the run left no ${check#saved:}" ;;
    frame:*)
        frame=$(printf '%s/frame_%04d.png' "$out" "${check#frame:}")
        [ -s "$frame" ] || fail "no frame $frame"
        ;;
    log:*) grep -q -- "${check#log:}" "$out/log" || fail "no log line matches '${check#log:}'" ;;
    nolog:*) ! grep -q -- "${check#nolog:}" "$out/log" || fail "a log line matches '${check#nolog:}'" ;;
    tone:*)
        python3 "$(dirname "$0")/wav_tone.py" "$out/audio.wav" "${check#tone:}" >>"$out/log" 2>&1 ||
            fail "audio.wav carries no ${check#tone:} Hz tone"
        ;;
    *) fail "unknown check '$check'" ;;
    esac
done
