# The self-contained Linux archive that scripts/package makes: the program,
# its language files, and beside it in lib/ the Qt libraries, the Qt plugins it
# loads and every library those need that not every Linux desktop has. The
# program finds them through its run path ($ORIGIN/lib) and a qt.conf compiled
# into it, never through the system's Qt. Ordinary builds (OCM_BUNDLE_QT=OFF)
# are not touched.
#
# This file is read twice: by the configure step (from CMakeLists.txt), and at
# install time by the install(CODE) below with OCM_BUNDLE_STEP set, when it
# copies the libraries into the installation.

# Libraries the archive takes from the system, by file name: what every
# desktop installation of Debian 12 or newer (and of other current
# distributions) has. This is the one list of them: the archive's test
# (tests/package) takes it from here, and docs/building.md points here.
# Everything else the program, the Qt libraries and the bundled plugins load
# goes into lib/.
set(OCM_SYSTEM_LIBRARIES
  # glibc 2.36 or newer, and the GCC 12 C++ runtime
  "^linux-vdso\\.so" "^ld-linux" "^libc\\.so" "^libm\\.so" "^libmvec\\.so" "^libdl\\.so"
  "^libpthread\\.so" "^librt\\.so" "^libresolv\\.so" "^libstdc\\+\\+\\.so" "^libgcc_s\\.so"
  # X11: libxcb and libX11 with what they need, and the keyboard layouts in
  # /usr/share/X11/xkb; Qt's xcb plugin also opens libXcursor (with libXrender
  # and libXfixes) for the desktop's cursor theme where it is, else it draws
  # its own cursors
  "^libxcb\\.so\\.1$" "^libX11\\.so" "^libXau\\.so" "^libXdmcp\\.so" "^libbsd\\.so" "^libmd\\.so"
  "^libXcursor\\.so" "^libXrender\\.so" "^libXfixes\\.so"
  # OpenGL dispatch (libglvnd), which the graphics driver plugs into
  "^libGL\\.so" "^libGLX\\.so" "^libOpenGL\\.so" "^libEGL\\.so" "^libGLdispatch\\.so"
  # fonts: fontconfig, FreeType, HarfBuzz and what they need
  "^libfontconfig\\.so" "^libfreetype\\.so" "^libharfbuzz\\.so" "^libgraphite2\\.so"
  "^libexpat\\.so" "^libpng16\\.so" "^libbrotli(common|dec)\\.so" "^libz\\.so"
  # GLib (Qt's event loop) and D-Bus with systemd's library
  "^libglib-2\\.0\\.so" "^libpcre2-8\\.so" "^libdbus-1\\.so" "^libsystemd\\.so" "^libzstd\\.so"
  "^liblzma\\.so" "^liblz4\\.so" "^libcap\\.so" "^libgcrypt\\.so" "^libgpg-error\\.so" "^libuuid\\.so"
  # Kerberos (GSSAPI, for Qt Network's proxy authentication) and OpenSSL 3,
  # which only the update check uses: without it the check gives up and the
  # program starts as usual
  "^libgssapi_krb5\\.so" "^libkrb5\\.so" "^libk5crypto\\.so" "^libkrb5support\\.so"
  "^libcom_err\\.so" "^libkeyutils\\.so" "^libssl\\.so\\.3" "^libcrypto\\.so\\.3"
)

if(DEFINED OCM_BUNDLE_STEP)
  # Install time. OCM_BUNDLE_PROGRAM is the built program, OCM_BUNDLE_PLUGINS
  # a list of <plugin type>=<plugin file>.
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(plugin_files "")
  foreach(entry IN LISTS OCM_BUNDLE_PLUGINS)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 type)
    list(GET parts 1 file)
    list(APPEND plugin_files "${file}")
    file(INSTALL "${file}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/plugins/${type}")
    get_filename_component(name "${file}" NAME)
    # A plugin finds the libraries two folders up.
    execute_process(COMMAND "${OCM_PATCHELF}" --set-rpath "$ORIGIN/../.." "${root}/lib/plugins/${type}/${name}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${OCM_BUNDLE_PROGRAM}"
    MODULES ${plugin_files}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    CONFLICTING_DEPENDENCIES_PREFIX conflicting
    PRE_EXCLUDE_REGEXES ${OCM_SYSTEM_LIBRARIES})
  if(unresolved)
    message(FATAL_ERROR "Libraries the program needs that are not installed: ${unresolved}")
  endif()
  # The same library seen under /lib and /usr/lib (merged /usr) is one file.
  foreach(name IN LISTS conflicting_FILENAMES)
    set(first "")
    foreach(path IN LISTS conflicting_${name})
      file(REAL_PATH "${path}" real)
      if(first STREQUAL "")
        set(first "${real}")
        list(APPEND resolved "${path}")
      elseif(NOT real STREQUAL first)
        message(FATAL_ERROR "Two different files named ${name}: ${conflicting_${name}}")
      endif()
    endforeach()
  endforeach()

  # Each library goes in once, as one file under the name the others ask for
  # (its soname), and finds its own dependencies beside it.
  set(bundled "${plugin_files}")
  foreach(path IN LISTS resolved)
    get_filename_component(name "${path}" NAME)
    file(REAL_PATH "${path}" real)
    list(APPEND bundled "${real}")
    file(INSTALL "${real}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib" RENAME "${name}")
    execute_process(COMMAND "${OCM_PATCHELF}" --set-rpath "$ORIGIN" "${root}/lib/${name}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  # The licences: each bundled file's Debian package's copyright file, and the
  # licence texts those refer to in /usr/share/common-licenses.
  set(packages "")
  foreach(real IN LISTS bundled)
    # dpkg knows a file by the path its package installed it under, which a
    # merged /usr may have moved from /lib to /usr/lib.
    string(REGEX REPLACE "^/usr/lib/" "/lib/" other "${real}")
    foreach(candidate IN ITEMS "${real}" "${other}")
      execute_process(COMMAND dpkg-query -S "${candidate}" OUTPUT_VARIABLE owner
                      RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT failed)
        break()
      endif()
    endforeach()
    if(failed)
      message(FATAL_ERROR "No Debian package owns ${real}: cannot ship its licence")
    endif()
    string(REGEX REPLACE "[:,].*" "" package "${owner}")
    list(APPEND packages "${package}")
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(SORT packages)
  set(notes "The libraries in lib/ are unmodified copies of these Debian packages' files,\n")
  string(APPEND notes "each kept as its own shared library. Their sources: https://sources.debian.org/\n\n")
  set(common "")
  foreach(package IN LISTS packages)
    set(copyright "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS "${copyright}")
      message(FATAL_ERROR "${copyright} is missing: cannot ship ${package}'s licence")
    endif()
    file(REAL_PATH "${copyright}" copyright)
    execute_process(COMMAND dpkg-query -W "-f=\${Version}" "${package}" OUTPUT_VARIABLE version)
    # Qt's modules share one copyright file: it goes in once.
    file(SHA256 "${copyright}" hash)
    if(DEFINED copyright_${hash})
      string(APPEND notes "${package} ${version} (licence: ${copyright_${hash}}.copyright)\n")
      continue()
    endif()
    set(copyright_${hash} "${package}")
    file(INSTALL "${copyright}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/licenses" RENAME "${package}.copyright")
    string(APPEND notes "${package} ${version}\n")
    file(STRINGS "${copyright}" lines REGEX "/usr/share/common-licenses/")
    string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9._+-]*[A-Za-z0-9+]" found "${lines}")
    list(APPEND common ${found})
  endforeach()
  list(REMOVE_DUPLICATES common)
  foreach(text IN LISTS common)
    if(EXISTS "${text}")
      file(REAL_PATH "${text}" real)
      get_filename_component(name "${text}" NAME)
      file(INSTALL "${real}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/licenses/common-licenses" RENAME "${name}")
    endif()
  endforeach()
  file(WRITE "${root}/lib/licenses/README" "${notes}")
  return()
endif()

option(OCM_BUNDLE_QT "Bundle Qt and the libraries it needs beside the program (scripts/package, scripts/package-windows)" OFF)
if(NOT OCM_BUNDLE_QT)
  return()
endif()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging-windows.cmake)
  return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  message(FATAL_ERROR "OCM_BUNDLE_QT makes the Linux archive and the Windows zip")
endif()
# Debian's Qt libraries carry no run path, and CMake's file(RPATH_SET) can only
# rewrite one that is there, so patchelf gives them theirs.
find_program(OCM_PATCHELF patchelf REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Gui Network)

# The run path, and a qt.conf compiled in (Qt reads :/qt/etc/qt.conf first):
# plugins come from lib/plugins beside the program. A qt.conf file would be
# read by any other Qt program in the simulator folder as well.
set_target_properties(orrerium-config-manager PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/qt.conf CONTENT "[Paths]\nPrefix = .\nPlugins = lib/plugins\n")
qt_add_resources(orrerium-config-manager ocm_bundle_qtconf PREFIX /qt/etc
  BASE ${CMAKE_CURRENT_BINARY_DIR}/packaging FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/qt.conf)

# The plugins the program loads: the X11 platform and the offscreen one, the
# compose input context (dead keys and compose sequences on X11) and the
# OpenSSL TLS backend of the update check. It loads no image files, so no
# image-format plugin: the cursor pictures are drawn. They come from Qt's own
# plugin folder (Debian's libqt6gui6 and libqt6network6); the imported plugin
# targets would need the development files of every library they link.
set(plugin_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
set(plugins "")
foreach(plugin IN ITEMS platforms/libqxcb.so platforms/libqoffscreen.so
                        platforminputcontexts/libcomposeplatforminputcontextplugin.so
                        tls/libqopensslbackend.so)
  if(NOT EXISTS "${plugin_dir}/${plugin}")
    message(FATAL_ERROR "Qt plugin ${plugin_dir}/${plugin} is missing")
  endif()
  get_filename_component(type "${plugin}" DIRECTORY)
  list(APPEND plugins "${type}=${plugin_dir}/${plugin}")
endforeach()
install(CODE "
  set(OCM_BUNDLE_STEP ON)
  set(OCM_BUNDLE_PROGRAM \"$<TARGET_FILE:orrerium-config-manager>\")
  set(OCM_BUNDLE_PLUGINS \"${plugins}\")
  set(OCM_PATCHELF \"${OCM_PATCHELF}\")
  include(\"${CMAKE_CURRENT_LIST_FILE}\")
")

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME orrerium-config-manager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "orrerium-config-manager-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
# Unpacks straight into the simulator folder, not into a folder of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
