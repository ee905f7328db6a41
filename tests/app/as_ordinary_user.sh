#!/usr/bin/env bash
# Runs a test program as an ordinary user, for the tests of an installation
# that user may not change: root may write to any folder. Run by root, the
# program runs as nobody (uid 65534) with a home of its own; run by anyone
# else, as that user. Through Wine when given wine-run: nobody then gets a
# Wine prefix of its own, and the Qt libraries the program loads are copied
# where nobody may read them.
#   as_ordinary_user.sh [wine-run] <test program> [arguments...]
set -euo pipefail
wine_run=()
if [ "$(basename "$1")" = wine-run ]; then
    wine_run=("$1")
    shift
fi
if [ "$(id -u)" -ne 0 ]; then
    exec "${wine_run[@]}" "$@"
fi
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is needed to run as nobody"; exit 1; }

work="$(mktemp -d)"
chmod 755 "$work"
mkdir "$work/home"
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/home" TMPDIR="$work/home")
cleanup() {
    if [ ${#wine_run[@]} -gt 0 ]; then
        "${as_nobody[@]}" WINEPREFIX="$work/home/wine" wineserver -k 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
chown 65534:65534 "$work/home"

# Wine takes no notice of a folder's read-only attribute, and an ordinary
# user's program cannot take a folder from itself: the Windows tests ask here,
# where root can. A request names a folder per line after "protect" (the folder
# goes to root: the test's user may no longer change it) or "release" (it goes
# back); it is answered by the file "done".
serve_requests() {
    local requests="$1" prefix="$2" line folder first
    while :; do
        if [ -f "$requests/request" ]; then
            first=1
            while IFS= read -r line || [ -n "$line" ]; do
                line="${line%$'\r'}"
                if [ $first -eq 1 ]; then
                    action="$line"
                    first=0
                    continue
                fi
                folder="$line"
                case "$folder" in
                    [Cc]:*) folder="$prefix/drive_c${folder:2}" ;;
                    [Zz]:*) folder="${folder:2}" ;;
                esac
                folder="${folder//\\//}"
                # A folder that cannot be handed over shows in the test's own
                # check that it can no longer write there.
                if [ "$action" = protect ]; then
                    chown 0:0 "$folder" && chmod 755 "$folder" || true
                else
                    chown 65534:65534 "$folder" || true
                fi
            done <"$requests/request"
            rm -f "$requests/request"
            : >"$requests/done"
        fi
        sleep 0.05
    done
}

if [ ${#wine_run[@]} -gt 0 ]; then
    : "${OCM_QT_WINDOWS:?OCM_QT_WINDOWS must name the Qt for Windows folder}"
    mkdir -p "$work/qt/bin"
    cp "$OCM_QT_WINDOWS"/bin/*.dll "$work/qt/bin/"
    cp -r "$OCM_QT_WINDOWS/plugins" "$work/qt/"
    # Without a display: nobody may not use root's X server, and the tests
    # draw on the offscreen platform.
    "${as_nobody[@]}" WINEPREFIX="$work/home/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        DISPLAY= wineboot -i >/dev/null 2>&1 </dev/null || true
    mkdir "$work/requests"
    chown 65534:65534 "$work/requests"
    serve_requests "$work/requests" "$work/home/wine" &
    server=$!
    rc=0
    "${as_nobody[@]}" WINEPREFIX="$work/home/wine" OCM_QT_WINDOWS="$work/qt" DISPLAY= \
        OCM_TEST_FOLDER_REQUESTS="Z:${work//\//\\}\\requests" "${wine_run[@]}" "$@" || rc=$?
    kill $server 2>/dev/null || true
    wait $server 2>/dev/null || true
    exit $rc
fi
rc=0
"${as_nobody[@]}" "$@" || rc=$?
exit $rc
