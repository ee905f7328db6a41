#!/usr/bin/env bash
# The Windows zip as a player gets it: scripts/package-windows builds it (in a
# release build folder of its own under this test's folder), it is unzipped
# into a sample installation and the program is started there under Wine on
# the windows platform (Xvfb gives Wine its display). The save hook plugin
# (savehook.cpp) checks that the main tab loaded, that the screen shows the
# text of each of its filled fields, and presses its Save; the process's
# module list then shows where every DLL came from. Started in Russian, one
# label of Cyrillic and Latin letters is drawn in one face and an accented
# capital fits its line. Started outside an installation, the program must
# say so and end once the box is answered. The screenshots stay in the work
# folder (screen-*.png).
#   windows_test.sh <source folder> <work folder> <ocm-make-sample.exe> <hook plugin folder>
set -euo pipefail
src="$1" work="$2" make_sample="$3" hooks="$4"

fail() { echo "FAIL: $*" >&2; exit 1; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }
[ -n "${DISPLAY:-}" ] || fail "no X display for Wine (scripts/test-windows runs the tests under Xvfb)"
export WINEPREFIX="${WINEPREFIX:?WINEPREFIX names the Wine prefix of the test run}"

# 1. The zip, named after the project version.
version="$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
[ -n "$version" ] || fail "no project version in $src/CMakeLists.txt"
rm -rf "$work/dist"
OCM_BUILD="$work/package-build" OCM_DIST="$work/dist" "$src/scripts/package-windows" > "$work/package.log" 2>&1 \
    || { tail -n 40 "$work/package.log"; fail "scripts/package-windows failed"; }
tail -n 1 "$work/package.log"
archive="$work/dist/orrerium-config-manager-$version-windows-x86_64.zip"
[ -f "$archive" ] || { ls -l "$work/dist"; fail "no $archive"; }
extra="$(unzip -Z1 "$archive" | grep -v -e '^orrerium-config-manager\.exe$' -e '^[^/]*\.dll$' -e '^manager/' || true)"
[ -z "$extra" ] || fail "the zip holds more than the program, its DLLs and manager/: $extra"

# 2. Unzipped into a sample installation: the program beside orrerium.cfg.
sim="$work/sim"
rm -rf "$sim"
"$src/scripts/lib/wine-run" "$make_sample" "$(winpath "$sim")" 2 > /dev/null
[ -f "$sim/orrerium.cfg" ] || fail "the sample installation was not made"
cp "$sim/orrerium.cfg" "$work/orrerium.cfg.before"
unzip -q -o "$archive" -d "$sim"
for f in orrerium-config-manager.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll \
         libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
         manager/plugins/platforms/qwindows.dll manager/plugins/styles/qwindowsvistastyle.dll \
         manager/plugins/tls/qschannelbackend.dll manager/language/German.lng manager/language/Russian.lng \
         manager/translations/qtbase_de.qm manager/translations/qtbase_ru.qm \
         manager/licenses/qt6-base-dev.copyright manager/licenses/LGPL-3; do
    [ -f "$sim/$f" ] || fail "the zip has no $f"
done
x86_64-w64-mingw32-objdump -h "$sim/orrerium-config-manager.exe" | grep -q -e '\.debug_' \
    && fail "the program is not stripped"
# The version resource's fixed information (its signature) and its icon.
LC_ALL=C grep -qaP '\xBD\x04\xEF\xFE' "$sim/orrerium-config-manager.exe" || fail "the program has no version resource"

# Runs the unzipped program in <folder> under Wine with the hook; the DLLs
# come from the folder and Wine's system folder alone (no WINEPATH). The
# variables given after the report are set for the run.
run() {   # <folder> <report> [NAME=VALUE...]
    local folder="$1" report="$2" status=0
    shift 2
    rm -f "$report"
    (cd "$folder" && env -u WINEPATH WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        WINEQT_PLUGIN_PATH="$(winpath "$hooks")" WINEQT_QPA_GENERIC_PLUGINS=ocmsavehook \
        OCM_HOOK_REPORT="$(winpath "$report")" "$@" \
        timeout 300 wine ./orrerium-config-manager.exe > "$report.log" 2>&1) || status=$?
    return $status
}

# 3. In the installation: loaded, saved, the bytes right, the DLLs its own.
report="$work/report-windows.txt"
status=0
run "$sim" "$report" OCM_HOOK_SHOT="$(winpath "$work/screen-windows.png")" || status=$?
if [ "$status" -ne 0 ] || ! grep -q '^saved$' "$report" 2>/dev/null; then
    tail -n 40 "$report.log"
    cat "$report" 2>/dev/null || true
    fail "the program ended with $status before the save was done"
fi
grep -qx 'loaded: EditDir1=extras-standard Edit2=100' "$report" \
    || fail "the main tab did not load the installation: $(grep '^loaded' "$report")"
grep -qx "title: Orrerium Config Manager v${version%.*}" "$report" \
    || fail "the title does not show the version resource's version: $(grep '^title' "$report")"
grep -qx 'box: Settings were saved successfully!' "$report" \
    || fail "the save did not report success: $(grep '^box' "$report")"
# Each filled text field shows its text on the screen.
grep '^field blank: ' "$report" && fail "the screen shows these fields empty (see $work/screen-windows.png)"
for field in EditDir1 Edit2; do
    grep -qx "field shown: $field" "$report" || fail "the screen was not checked for $field: $(grep '^field' "$report")"
done
sed -e 's/^  OrbitPathSamplePoints  100\r$/  OrbitPathSamplePoints  200\r/' \
    -e 's/^  Cursor           "crosshair"\r$/  Cursor           "arrow"\r/' \
    "$work/orrerium.cfg.before" > "$work/orrerium.cfg.expected"
cmp "$work/orrerium.cfg.expected" "$sim/orrerium.cfg" \
    || { diff "$work/orrerium.cfg.expected" "$sim/orrerium.cfg" || true; fail "orrerium.cfg is not as saved"; }
modules="$(sed -n '/^maps:$/,/^end of maps$/p' "$report" | sed '1d;$d' | tr '[:upper:]' '[:lower:]')"
sim_win="$(winpath "$sim" | tr '\\' '/' | tr '[:upper:]' '[:lower:]')"
hooks_win="$(winpath "$hooks" | tr '\\' '/' | tr '[:upper:]' '[:lower:]')"
grep -qx "$sim_win/qt6core.dll" <<< "$modules" || fail "the zip's Qt Core is not loaded"
grep -qx "$sim_win/manager/plugins/platforms/qwindows.dll" <<< "$modules" || fail "the zip's platform plugin is not loaded"
bad="$(grep -v -e "^$sim_win/" -e "^$hooks_win/" -e '^c:/windows/system32/' <<< "$modules" || true)"
[ -z "$bad" ] || fail "DLLs loaded from outside the zip and Wine's system folder:"$'\n'"$bad"
echo "windows: window up, installation loaded, $(grep -c '^field shown' "$report") fields shown, main tab saved; $(grep -c "^$sim_win/" <<< "$modules") DLLs from the zip, the rest from Wine's system folder"

# 4. In Russian (Wine takes the system's language from LC_ALL): the label
# that joins Cyrillic and Latin letters is drawn in one face, a capital's
# accent fits its line, and the fields show their text in this language too.
russian="$work/report-russian.txt"
status=0
run "$sim" "$russian" LC_ALL=ru_RU.UTF-8 OCM_HOOK_LOOK=1 OCM_HOOK_SHOT="$(winpath "$work/screen-russian.png")" || status=$?
if [ "$status" -ne 0 ] || ! grep -q '^looked$' "$russian" 2>/dev/null; then
    tail -n 40 "$russian.log"
    cat "$russian" 2>/dev/null || true
    fail "in Russian, the program ended with $status before the window was looked at"
fi
grep '^field blank: ' "$russian" && fail "in Russian, the screen shows these fields empty (see $work/screen-russian.png)"
grep -qx 'label: Установлен: Orrerium 1.6.1' "$russian" \
    || fail "in Russian, the version label is not shown as expected: $(grep '^label:' "$russian")"
grep -qx 'label faces: [^,][^,]*' "$russian" \
    || fail "in Russian, the version label mixes faces: $(grep '^label faces' "$russian")"
grep -qx 'accents: fit' "$russian" || fail "accented capitals are cut: $(grep '^accents' "$russian")"
echo "russian: $(grep '^label faces' "$russian"), $(grep '^accents' "$russian"), $(grep -c '^field shown' "$russian") fields shown"

# 5. Outside an installation: the box says so, and the process ends once it
# is answered, every time.
outside="$work/outside"
rm -rf "$outside"
mkdir -p "$outside"
unzip -q "$archive" -d "$outside"
for attempt in 1 2 3 4; do
    status=0
    run "$outside" "$work/report-outside.txt" || status=$?
    [ "$status" -eq 124 ] && fail "outside an installation, run $attempt: the process did not end after the box"
    grep -qx 'box: To run the utility, place it in the root directory of Orrerium.' "$work/report-outside.txt" \
        || { cat "$work/report-outside.txt" "$work/report-outside.txt.log"; fail "outside an installation, run $attempt: no box saying so"; }
done
echo "outside an installation: the box, then the end of the process, 4 times out of 4"
echo "PASS: $(basename "$archive"), $(stat -c %s "$archive") bytes"
