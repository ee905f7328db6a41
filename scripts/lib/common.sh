# Shared by the scripts: installs what the build needs and configures it.
# shellcheck shell=bash

OCM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OCM_BUILD="${OCM_BUILD:-$OCM_ROOT/build}"
# ccache, where installed, serves another checkout of the same sources too
# (CI's fresh clone): paths are hashed relative to the checkout.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$OCM_ROOT}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

# Debian packages the build, the tests and the demo need (qt6-translations-l10n:
# Qt's own translations, installed with the program; patchelf: scripts/package;
# xvfb and xauth: the archive test starts it on X11 too).
OCM_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libgl-dev openssl ca-certificates patchelf
              xvfb xauth)

ocm_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Installs the packages and configures the build; arguments go to cmake.
ocm_configure() {
    ocm_install "${OCM_PACKAGES[@]}"
    # ccache, where it is installed, makes rebuilds of other checkouts quick.
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$OCM_ROOT" -B "$OCM_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
}

# Configures (arguments go to cmake) and builds every target.
ocm_build() {
    ocm_configure "$@"
    cmake --build "$OCM_BUILD" -j"$(nproc)"
}

# Configures the Windows build in $OCM_BUILD against the Qt for Windows in
# $1 (scripts/build-qt-windows); further arguments go to cmake. Its programs
# run under Wine (scripts/lib/wine-run), for CTest too. Its benchmark (the
# start-up, for scripts/bench) is built with it, so that the tests and the
# benchmark share one build without configuring it back and forth.
ocm_cross_configure() {
    local qt="$1"
    shift
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$OCM_ROOT" -B "$OCM_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$OCM_ROOT/cmake/mingw-w64-x86_64.cmake" -DQT_HOST_PATH=/usr \
        -DCMAKE_STRIP=/usr/bin/x86_64-w64-mingw32-strip \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$OCM_ROOT/scripts/lib/wine-run" -DOCM_BUILD_BENCH=ON "$@"
}

# Installs what the Windows build and Wine need, makes Qt for Windows
# (scripts/build-qt-windows; OCM_QT_WINDOWS_SEED passes it a seed), exports
# its folder as OCM_QT_WINDOWS for scripts/lib/wine-run, and configures the
# Windows build in $OCM_BUILD; arguments go to cmake.
ocm_cross_prepare() {
    ocm_install "${OCM_PACKAGES[@]}" g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 fonts-wine
    OCM_QT_WINDOWS="$("$OCM_ROOT/scripts/build-qt-windows" | tail -n 1)"
    export OCM_QT_WINDOWS
    ocm_cross_configure "$OCM_QT_WINDOWS" "$@"
}
