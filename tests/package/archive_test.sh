#!/usr/bin/env bash
# The Linux archive as a user gets it: scripts/package builds it (in a release
# build folder of its own under this test's folder), it is unpacked into a
# sample installation, and the program is started there in a private mount
# namespace without network, in which every libQt6* of the system and the
# system's Qt plugin folder are hidden. The save hook plugin (savehook.cpp)
# checks that the main tab loaded and presses its Save; the program's memory
# map then shows where every library came from.
#   archive_test.sh <source folder> <work folder> <ocm-make-sample> <hook plugin folder> <system libraries>
set -euo pipefail
src="$1" work="$2" make_sample="$3" hooks="$4"

# What the archive may take from the system, by file name: OCM_SYSTEM_LIBRARIES
# of cmake/packaging.cmake, the regular expressions joined by "|" (the fifth
# argument). Everything else must come from lib/.
system_libs="$5"
# Only the core libxcb: its extension libraries are bundled.
xcb_core='^libxcb\.so\.1(\.[0-9.]+)?$'

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "$system_libs" ] || fail "no list of system libraries given"

unshare_cmd=(unshare -m -n)
[ "$(id -u)" -ne 0 ] && unshare_cmd=(unshare -r -m -n)
if ! "${unshare_cmd[@]}" true 2>/dev/null; then
    echo "SKIP: '${unshare_cmd[*]}' is not permitted here, so the system's Qt cannot be hidden; the archive is not tested"
    exit 77
fi

# 1. The archive, named after the project version.
version="$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
[ -n "$version" ] || fail "no project version in $src/CMakeLists.txt"
rm -rf "$work/dist"
OCM_BUILD="$work/package-build" OCM_DIST="$work/dist" "$src/scripts/package" > "$work/package.log" 2>&1 \
    || { cat "$work/package.log"; fail "scripts/package failed"; }
tail -n 1 "$work/package.log"
archive="$work/dist/orrerium-config-manager-$version-linux-x86_64.tar.gz"
[ -f "$archive" ] || { ls -l "$work/dist"; fail "no $archive"; }

# 2. Unpacked into a sample installation: the program beside orrerium.cfg.
sim="$work/sim"
rm -rf "$sim"
"$make_sample" "$sim" 2 > /dev/null
cp "$sim/orrerium.cfg" "$work/orrerium.cfg.before"
tar -xzf "$archive" -C "$sim"
for f in orrerium-config-manager manager/language/German.lng manager/language/Russian.lng \
         manager/translations/qtbase_de.qm manager/translations/qtbase_ru.qm \
         lib/libQt6Core.so.6 lib/libQt6XcbQpa.so.6 lib/plugins/platforms/libqxcb.so \
         lib/plugins/platforms/libqoffscreen.so lib/plugins/tls/libqopensslbackend.so \
         lib/licenses/libqt6core6.copyright lib/licenses/common-licenses/LGPL-3; do
    [ -f "$sim/$f" ] || fail "the archive has no $f"
done
extra="$(tar -tzf "$archive" | grep -v -e '^orrerium-config-manager$' -e '^manager/' -e '^lib/' || true)"
[ -z "$extra" ] || fail "the archive holds more than the program, manager/ and lib/: $extra"
readelf -S "$sim/orrerium-config-manager" | grep -q -e '\.debug_' -e '\.symtab' \
    && fail "the program is not stripped"

# 3. Inside the namespace: hide the system's Qt, check what ldd finds, then
# start the program on each platform and let the hook save.
inside() {   # <sim> <work> <hooks> <system_libs> <xcb_core>
    set -euo pipefail
    local sim="$1" work="$2" hooks="$3"
    system_libs="$4" xcb_core="$5"
    fail() { echo "FAIL: $*" >&2; exit 1; }
    foreign() {
        local name
        name="$(basename "$1")"
        if [[ "$name" == libxcb* ]]; then [[ ! "$name" =~ $xcb_core ]]; else [[ ! "$name" =~ $system_libs ]]; fi
    }

    mount --make-rprivate / 2>/dev/null || true
    local hidden=0 f
    while read -r f; do
        mount --bind /dev/null "$f"
        hidden=$((hidden + 1))
    done < <(find /usr/lib /usr/local/lib -name 'libQt6*.so*' -type f 2>/dev/null)
    for f in /usr/lib/*/qt6 /usr/lib/qt6; do
        [ -d "$f" ] && mount -t tmpfs none "$f"
    done
    [ "$hidden" -gt 0 ] || fail "found no system Qt library to hide"
    echo "hid $hidden system Qt libraries and the system's Qt plugin folder"

    # ldd on every file of the archive: nothing missing, nothing from
    # outside the archive but the system libraries of the list.
    local elf line path name bad=""
    while read -r elf; do
        while read -r line; do
            [[ "$line" == *"not found"* ]] && bad+="$elf: $line"$'\n' && continue
            [[ "$line" == *"=>"* ]] || continue
            path="$(awk '{print $3}' <<< "$line")"
            [[ "$path" == "$sim/lib/"* ]] && continue
            foreign "$path" && bad+="$elf: $line"$'\n'
        done < <(ldd "$elf" 2>&1)
    done < <(find "$sim/orrerium-config-manager" "$sim/lib" -type f \( -name '*.so*' -o -perm -u+x \))
    [ -z "$bad" ] || fail "ldd finds libraries outside the archive that are not on the list:"$'\n'"$bad"
    echo "ldd: every library of the program, lib/ and its plugins resolves inside the archive or to the system list"

    run() {   # <platform> [wrapper...]
        local platform="$1"
        shift
        local report="$work/report-$platform.txt" log="$work/run-$platform.log" status=0
        rm -f "$report"
        cp "$work/orrerium.cfg.before" "$sim/orrerium.cfg"
        (cd "$sim" && env -i HOME="$work" PATH=/usr/bin:/bin LANG=C.UTF-8 \
            QT_QPA_PLATFORM="$platform" QT_PLUGIN_PATH="$hooks" QT_QPA_GENERIC_PLUGINS=ocmsavehook \
            OCM_HOOK_REPORT="$report" QT_DEBUG_PLUGINS=1 \
            "$@" timeout 60 ./orrerium-config-manager > "$log" 2>&1) || status=$?
        if [ "$status" -ne 0 ] || ! grep -q '^saved$' "$report" 2>/dev/null; then
            tail -n 40 "$log"
            cat "$report" 2>/dev/null || true
            fail "$platform: the program ended with $status before the save was done"
        fi
        grep -qx 'loaded: EditDir1=extras-standard Edit2=100' "$report" \
            || fail "$platform: the main tab did not load the installation: $(grep '^loaded' "$report")"
        grep -qx 'box: Settings were saved successfully!' "$report" \
            || fail "$platform: the save did not report success: $(grep '^box' "$report")"
        sed -e 's/^  OrbitPathSamplePoints  100\r$/  OrbitPathSamplePoints  200\r/' \
            -e 's/^  Cursor           "crosshair"\r$/  Cursor           "arrow"\r/' \
            "$work/orrerium.cfg.before" > "$work/orrerium.cfg.expected"
        cmp "$work/orrerium.cfg.expected" "$sim/orrerium.cfg" \
            || { diff "$work/orrerium.cfg.expected" "$sim/orrerium.cfg" || true; fail "$platform: orrerium.cfg is not as saved"; }

        # Where every mapped library came from.
        local maps
        maps="$(sed -n '/^maps:$/,/^end of maps$/p' "$report" | awk '$6 ~ /\.so/ {print $6}' | sort -u)"
        grep -q "^$sim/lib/libQt6Core.so.6$" <<< "$maps" || fail "$platform: the archive's Qt Core is not mapped"
        grep -q "^$sim/lib/plugins/platforms/libq$platform.so$" <<< "$maps" \
            || fail "$platform: the archive's platform plugin is not mapped"
        # The update check's HTTPS request loads the TLS backend before the window shows.
        grep -q "^$sim/lib/plugins/tls/libqopensslbackend.so$" <<< "$maps" \
            || fail "$platform: the archive's TLS backend is not mapped"
        bad="$(grep -v "^$sim/lib/" <<< "$maps" | grep -v "^$hooks/" | while read -r path; do
                   if [[ "$(basename "$path")" == libQt6* ]] || foreign "$path"; then echo "$path"; fi
               done)"
        [ -z "$bad" ] || fail "$platform: libraries mapped from outside the archive:"$'\n'"$bad"
        echo "$platform: window up, installation loaded, main tab saved; $(grep -c "^$sim/lib/" <<< "$maps") libraries mapped from the archive, the rest from the system list"
    }
    run offscreen
    if command -v xvfb-run > /dev/null; then
        run xcb xvfb-run -a -s "-screen 0 1024x768x24"
    else
        echo "no xvfb-run: the xcb platform is checked by ldd only"
    fi
}
"${unshare_cmd[@]}" bash -c "$(declare -f inside); inside \"\$@\"" inside \
    "$sim" "$work" "$hooks" "$system_libs" "$xcb_core"
echo "PASS: $(basename "$archive"), $(stat -c %s "$archive") bytes"
