#!/bin/sh
# A stand-in for a script host (the Windows Script Host or osascript) in the tests.
#
# It keeps, in the folder TBN_FAKE_HOST_LOG, for run n (0, 1, ...):
#   script-n      a copy of the script file
#   scriptpath-n  the script file's path
#   args-n        every argument it was given, the script file included, each ended by NUL
# and plays the office program's part as far as the tests need it, chosen by the script:
#   the extraction script  writes TBN_FAKE_DOCUMENT (no line end) to its first argument and
#                          "Finished" to its second;
#   a paste script         copies the picture named by its first argument to picture-n;
#   a connect script       writes TBN_FAKE_DOCUMENT as one line (CR LF) to its first argument.
# TBN_FAKE_HOST_MODE=quiet plays no part; TBN_FAKE_HOST_MODE=hang writes the process id to
# "pid" and never ends.

log="${TBN_FAKE_HOST_LOG:?}"
n=0
while [ -e "$log/args-$n" ]; do n=$((n + 1)); done
: > "$log/args-$n"
for a in "$@"; do printf '%s\0' "$a" >> "$log/args-$n"; done

if [ "$1" = "-l" ]; then shift 2; fi
script="$1"
shift
printf '%s' "$script" > "$log/scriptpath-$n"
cp "$script" "$log/script-$n"

case "$TBN_FAKE_HOST_MODE" in
hang)
    echo $$ > "$log/pid"
    exec sleep 600
    ;;
quiet)
    exit 0
    ;;
esac

if grep -q 'OLEFormat.Activate' "$script"; then
    printf '%s' "$TBN_FAKE_DOCUMENT" > "$1"
    printf 'Finished' > "$2"
elif grep -q -e 'AddPicture' -e 'insertKvImage' "$script"; then
    if [ -f "$1" ]; then cp "$1" "$log/picture-$n"; fi
elif grep -q -e 'WriteLine(filePath)' -e 'open for access' "$script"; then
    printf '%s\r\n' "$TBN_FAKE_DOCUMENT" > "$1"
fi
exit 0
