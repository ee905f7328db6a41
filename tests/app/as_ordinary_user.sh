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

if [ ${#wine_run[@]} -gt 0 ]; then
    : "${OCM_QT_WINDOWS:?OCM_QT_WINDOWS must name the Qt for Windows folder}"
    mkdir -p "$work/qt/bin"
    cp "$OCM_QT_WINDOWS"/bin/*.dll "$work/qt/bin/"
    cp -r "$OCM_QT_WINDOWS/plugins" "$work/qt/"
    # Without a display: nobody may not use root's X server, and the tests
    # draw on the offscreen platform.
    "${as_nobody[@]}" WINEPREFIX="$work/home/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        DISPLAY= wineboot -i >/dev/null 2>&1 </dev/null || true
    rc=0
    "${as_nobody[@]}" WINEPREFIX="$work/home/wine" OCM_QT_WINDOWS="$work/qt" DISPLAY= "${wine_run[@]}" "$@" || rc=$?
    exit $rc
fi
rc=0
"${as_nobody[@]}" "$@" || rc=$?
exit $rc
