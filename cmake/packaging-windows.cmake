# The Windows zip that scripts/package-windows makes: unzipped into the
# simulator folder it adds the program, the Qt and MinGW runtime DLLs it loads
# (Windows finds DLLs beside the program), and under manager/ the Qt plugins
# it loads, the language files, Qt's translations and the licences. The
# program finds its plugins through a qt.conf compiled into it, so that no
# plugin folder of Qt's is needed beside orrerium.exe.

# The plugins the program loads: the Windows platform, the native style, and
# the Schannel TLS backend of the update check. It loads no image files.
set(OCM_WINDOWS_PLUGINS platforms/qwindows styles/qwindowsvistastyle tls/qschannelbackend)
set(OCM_WINDOWS_QT_LIBRARIES Core Gui Widgets Network)
set(OCM_WINDOWS_RUNTIME libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/qt.conf
  CONTENT "[Paths]\nPrefix = .\nPlugins = manager/plugins\nTranslations = manager/translations\n")
qt_add_resources(orrerium-config-manager ocm_bundle_qtconf PREFIX /qt/etc
  BASE ${CMAKE_CURRENT_BINARY_DIR}/packaging FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/qt.conf)

set(qt_bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
set(qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
foreach(library IN LISTS OCM_WINDOWS_QT_LIBRARIES)
  install(FILES "${qt_bin}/Qt6${library}.dll" DESTINATION .)
endforeach()
foreach(plugin IN LISTS OCM_WINDOWS_PLUGINS)
  if(NOT EXISTS "${qt_plugins}/${plugin}.dll")
    message(FATAL_ERROR "Qt plugin ${qt_plugins}/${plugin}.dll is missing")
  endif()
  get_filename_component(type "${plugin}" DIRECTORY)
  install(FILES "${qt_plugins}/${plugin}.dll" DESTINATION manager/plugins/${type})
endforeach()
# The MinGW runtime, where the compiler keeps it.
foreach(dll IN LISTS OCM_WINDOWS_RUNTIME)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW runtime ${dll} is missing")
  endif()
  install(FILES "${path}" DESTINATION .)
endforeach()

# The DLLs are copied as Qt and the compiler ship them, with their symbols;
# stripped they take half the space. (CPack strips only the program.)
install(CODE "
  file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(dll IN LISTS dlls)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
")

# The licences: Qt's (LGPL 3), the MinGW-w64 runtime's and GCC's runtime
# library exception, Wine's (whose Wintab headers Qt's Windows plugin is
# built with), from the Debian packages they came from.
set(licenses "")
foreach(package IN ITEMS qt6-base-dev mingw-w64-common gcc-mingw-w64-base libwine)
  set(copyright "/usr/share/doc/${package}/copyright")
  if(EXISTS "${copyright}")
    install(FILES "${copyright}" DESTINATION manager/licenses RENAME "${package}.copyright")
    list(APPEND licenses "${package}")
  endif()
endforeach()
foreach(text IN ITEMS LGPL-3 GPL-3 LGPL-2.1)
  if(EXISTS "/usr/share/common-licenses/${text}")
    install(FILES "/usr/share/common-licenses/${text}" DESTINATION manager/licenses)
  endif()
endforeach()
if(NOT "qt6-base-dev" IN_LIST licenses)
  message(FATAL_ERROR "Qt's licence (/usr/share/doc/qt6-base-dev/copyright) is missing")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME orrerium-config-manager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "orrerium-config-manager-${PROJECT_VERSION}-windows-x86_64")
# Unzips straight into the simulator folder, not into a folder of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
