# SPDX-License-Identifier: GPL-3.0-or-later
# The program folder for Windows, made by "cmake --install": it runs as it
# stands, from any place, without Qt installed.
#   ordovin.exe, ordovin-sync.exe   the programs
#   *.dll                           Qt, PCRE2 and the MinGW runtime they need
#   qt.conf                         Qt's plugins and catalogues below this folder
#   platforms/ styles/              the window's platform (and offscreen) and style
#   languages/ordovin_*.qm          the program's catalogues, where the translator looks
#   translations/qtbase_*.qm        Qt's own texts in the same languages
#   licenses/                       Ordovin's and the parts' licences
# The DLLs are those the programs and plugins import, found in the toolkit's
# bin/ folder; what Windows itself provides stays out.
set_target_properties(ordovin PROPERTIES WIN32_EXECUTABLE ON)
foreach(_ovn_prog ordovin ordovin-sync)
  target_sources(${_ovn_prog} PRIVATE ${ORDOVIN_MANIFEST_RC})
endforeach()

# The file's version information, as Explorer's properties show it.
foreach(_ovn_prog ordovin ordovin-sync)
  set(ORDOVIN_RC_NAME ${_ovn_prog})
  string(REPLACE "." "," ORDOVIN_RC_VERSION "${PROJECT_VERSION}")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/version.rc.in
                 ${CMAKE_BINARY_DIR}/${_ovn_prog}-version.rc @ONLY)
  target_sources(${_ovn_prog} PRIVATE ${CMAKE_BINARY_DIR}/${_ovn_prog}-version.rc)
endforeach()

get_filename_component(ORDOVIN_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(ORDOVIN_QT_PLUGINS
    platforms/qwindows.dll
    # For runs without a desktop (-platform offscreen), as the tests do.
    platforms/qoffscreen.dll
    styles/qwindowsvistastyle.dll)
set(ORDOVIN_QT_CATALOGUES de en)

install(TARGETS ordovin ordovin-sync RUNTIME DESTINATION .)
install(DIRECTORY ${ORDOVIN_OUT_DIR}/languages/ DESTINATION languages
        FILES_MATCHING PATTERN "*.qm")
foreach(_ovn_plugin ${ORDOVIN_QT_PLUGINS})
  get_filename_component(_ovn_kind ${_ovn_plugin} DIRECTORY)
  install(FILES ${ORDOVIN_QT_PREFIX}/plugins/${_ovn_plugin} DESTINATION ${_ovn_kind})
endforeach()
# Qt's own catalogues come from the build machine's Qt of the same version.
find_file(ORDOVIN_QT_TRANSLATIONS NAMES qtbase_de.qm
          PATHS /usr/share/qt6/translations NO_CACHE NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(ORDOVIN_QT_TRANSLATIONS)
  get_filename_component(_ovn_qm_dir ${ORDOVIN_QT_TRANSLATIONS} DIRECTORY)
  foreach(_ovn_lang ${ORDOVIN_QT_CATALOGUES})
    install(FILES ${_ovn_qm_dir}/qtbase_${_ovn_lang}.qm DESTINATION translations)
  endforeach()
else()
  message(WARNING "qtbase_de.qm not found (Debian: qt6-translations-l10n): "
                  "Qt's buttons stay English on Windows")
endif()
# The build's programs and tests run from bin/ under Wine, with the toolkit's
# Qt (drive Z: is the build machine's root) and these catalogues beside them.
if(ORDOVIN_QT_TRANSLATIONS)
  foreach(_ovn_lang ${ORDOVIN_QT_CATALOGUES})
    file(COPY ${_ovn_qm_dir}/qtbase_${_ovn_lang}.qm DESTINATION ${ORDOVIN_OUT_DIR}/translations)
  endforeach()
  file(WRITE ${ORDOVIN_OUT_DIR}/qt.conf "[Paths]\nPrefix = Z:${ORDOVIN_QT_PREFIX}\n"
             "Translations = Z:${ORDOVIN_OUT_DIR}/translations\n")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/qt.conf DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME Ordovin-GPL-3.0.txt)
install(DIRECTORY ${ORDOVIN_QT_PREFIX}/share/wintk/licenses/ DESTINATION licenses)

install(CODE "set(ORDOVIN_DLL_DIRS \"${ORDOVIN_QT_PREFIX}/bin\")")
install(CODE "set(ORDOVIN_QT_PLUGINS \"${ORDOVIN_QT_PLUGINS}\")")
install(CODE "set(CMAKE_OBJDUMP \"${CMAKE_OBJDUMP}\")")
install(CODE [[
  cmake_policy(SET CMP0057 NEW)
  set(_ovn_dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(_ovn_todo "${_ovn_dest}/ordovin.exe" "${_ovn_dest}/ordovin-sync.exe")
  foreach(_ovn_plugin ${ORDOVIN_QT_PLUGINS})
    list(APPEND _ovn_todo "${_ovn_dest}/${_ovn_plugin}")
  endforeach()
  file(GLOB _ovn_offered ${ORDOVIN_DLL_DIRS}/*.dll)
  set(_ovn_seen)
  set(_ovn_system)
  # Windows ignores the case of a DLL's name; the build machine does not.
  while(_ovn_todo)
    list(POP_FRONT _ovn_todo _ovn_file)
    execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${_ovn_file}" OUTPUT_VARIABLE _ovn_dump
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" _ovn_names "${_ovn_dump}")
    foreach(_ovn_name ${_ovn_names})
      string(REGEX REPLACE "^DLL Name: *" "" _ovn_name "${_ovn_name}")
      string(STRIP "${_ovn_name}" _ovn_name)
      string(TOLOWER "${_ovn_name}" _ovn_key)
      if(_ovn_key IN_LIST _ovn_seen)
        continue()
      endif()
      list(APPEND _ovn_seen ${_ovn_key})
      set(_ovn_found)
      foreach(_ovn_dll ${_ovn_offered})
        get_filename_component(_ovn_base "${_ovn_dll}" NAME)
        string(TOLOWER "${_ovn_base}" _ovn_base)
        if(_ovn_base STREQUAL _ovn_key)
          set(_ovn_found "${_ovn_dll}")
        endif()
      endforeach()
      if(_ovn_found)
        file(INSTALL "${_ovn_found}" DESTINATION "${_ovn_dest}")
        list(APPEND _ovn_todo "${_ovn_found}")
      else()
        list(APPEND _ovn_system ${_ovn_name})
      endif()
    endforeach()
  endwhile()
  # Left to Windows itself: kernel32, user32, the api-ms-win sets...
  list(SORT _ovn_system CASE INSENSITIVE)
  list(JOIN _ovn_system " " _ovn_system)
  message(STATUS "From Windows itself: ${_ovn_system}")
]])
