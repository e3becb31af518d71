#!/bin/sh
# Two desktop host runs of one script at the same time, each in a fresh output folder with a copy
# of the game data, then a byte-for-byte comparison of every frame and the audio they wrote.
#   twin-run.sh java library-dir host-jar script gamedata out
set -eu
[ $# -eq 6 ] || {
    echo "usage: $0 java library-dir host-jar script gamedata out" >&2
    exit 2
}
java=$1 libraries=$2 jar=$3 script=$4 gamedata=$5 out=$6
run=$(dirname "$0")/run-desktop-host.sh

rm -rf "$out"
mkdir -p "$out"
sh "$run" "$java" "$libraries" "$jar" "$script" "$out/first" "gamedata:$gamedata" &
first=$!
sh "$run" "$java" "$libraries" "$jar" "$script" "$out/second" "gamedata:$gamedata" &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
[ "$status" -eq 0 ] || {
    echo "twin run: a run failed" >&2
    exit 1
}

files=$(cd "$out/first" && ls frame_*.png audio.wav)
[ "$(cd "$out/second" && ls frame_*.png audio.wav)" = "$files" ] || {
    echo "twin run: the runs wrote different files" >&2
    exit 1
}
frames=$(cd "$out/first" && ls frame_*.png | wc -l)
[ "$frames" -gt 0 ] || {
    echo "twin run: no frames" >&2
    exit 1
}
for name in $files; do
    cmp "$out/first/$name" "$out/second/$name" >&2 || status=1
done
[ "$status" -eq 0 ] || {
    echo "twin run: the runs differ" >&2
    exit 1
}
echo "twin run: $frames frames and audio.wav the same in both runs"
