# SPDX-License-Identifier: GPL-3.0-or-later
# Installed layout (the folders are GNUInstallDirs', shown as they are below
# /usr/local; a Debian package has lib/<architecture> for lib):
#   <prefix>/lib/ordovin/ordovin           the program
#   <prefix>/lib/ordovin/ordovin-sync      the unattended sync, without a window
#   <prefix>/lib/ordovin/ordovin-sync-notify  tells the desktop of a failed run
#   <prefix>/lib/ordovin/languages/*.qm     their catalogues, where the translator looks
#   <prefix>/bin/ordovin, bin/ordovin-sync  relative links to the programs
#   <prefix>/share/man/man1/ordovin.1, ordovin-sync.1  the manual pages
#   <prefix>/lib/systemd/user/ordovin-sync@.service, @.timer, ordovin-sync-notify@.service
#                                           a nightly backup per profile (systemd --user)
#   <prefix>/share/bash-completion/completions/ordovin-sync
#   <prefix>/share/applications/de.qelbix.Ordovin.desktop    the menu entry
#   <prefix>/share/metainfo/de.qelbix.Ordovin.metainfo.xml   what software centres show
#   <prefix>/share/icons/hicolor/scalable/apps/de.qelbix.Ordovin.svg
# The translator finds languages/ beside the real program file, so the links in
# bin/ need no wrapper.
set(ORDOVIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/ordovin)

# A folder that another package's pkg-config file names, below the prefix
# given at install time; fallback where that package is not there.
function(ovn_pkg_config_dir out module variable fallback)
  set(dir ${fallback})
  if(PKG_CONFIG_EXECUTABLE)
    execute_process(
      COMMAND ${PKG_CONFIG_EXECUTABLE} --define-variable=prefix=/PREFIX
              --define-variable=datadir=/PREFIX/${CMAKE_INSTALL_DATADIR} --variable=${variable} ${module}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND found MATCHES "^/PREFIX/(.+)$")
      set(dir ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()
ovn_pkg_config_dir(_ovn_units systemd systemduserunitdir lib/systemd/user)
set(ORDOVIN_USER_UNIT_DIR ${_ovn_units} CACHE STRING
    "Where the systemd user units go, below the prefix")
ovn_pkg_config_dir(_ovn_completions bash-completion completionsdir
                   ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(ORDOVIN_BASH_COMPLETION_DIR ${_ovn_completions} CACHE STRING
    "Where bash-completion looks for the completion of a command, below the prefix")

install(TARGETS ordovin ordovin-sync RUNTIME DESTINATION ${ORDOVIN_INSTALL_DIR})
install(FILES ${ORDOVIN_QM_FILES} DESTINATION ${ORDOVIN_INSTALL_DIR}/languages)
install(PROGRAMS ${CMAKE_CURRENT_SOURCE_DIR}/resources/systemd/ordovin-sync-notify
        DESTINATION ${ORDOVIN_INSTALL_DIR})

install(CODE "set(ORDOVIN_INSTALL_DIR \"${ORDOVIN_INSTALL_DIR}\")
  set(ORDOVIN_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
  set(_ovn_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ORDOVIN_BIN_DIR}")
  file(RELATIVE_PATH _ovn_up "/${ORDOVIN_BIN_DIR}" "/${ORDOVIN_INSTALL_DIR}")
  file(MAKE_DIRECTORY "${_ovn_bin}")
  foreach(_ovn_prog ordovin ordovin-sync)
    message(STATUS "Installing: ${_ovn_bin}/${_ovn_prog} -> ${_ovn_up}/${_ovn_prog}")
    file(REMOVE "${_ovn_bin}/${_ovn_prog}")
    file(CREATE_LINK "${_ovn_up}/${_ovn_prog}" "${_ovn_bin}/${_ovn_prog}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${ORDOVIN_BIN_DIR}/${_ovn_prog}")
  endforeach()
]])

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/de.qelbix.Ordovin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/de.qelbix.Ordovin.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/de.qelbix.Ordovin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/ordovin.1
              ${CMAKE_CURRENT_SOURCE_DIR}/resources/ordovin-sync.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/ordovin-sync.bash-completion
        DESTINATION ${ORDOVIN_BASH_COMPLETION_DIR} RENAME ordovin-sync)

# The services name the installed programs by their full paths, which are
# known only when installing (--prefix). The user's systemd looks in
# lib/systemd/user below /usr and /usr/local, but in the user's own
# installation (~/.local) only in share/systemd/user: the units go there
# when the prefix is the parent of the user's data folder.
install(CODE "set(ORDOVIN_UNITS_IN \"${CMAKE_CURRENT_SOURCE_DIR}/resources/systemd\")
  set(ORDOVIN_USER_UNIT_DIR \"${ORDOVIN_USER_UNIT_DIR}\")")
install(CODE [[
  set(ORDOVIN_SYNC "${CMAKE_INSTALL_PREFIX}/${ORDOVIN_BIN_DIR}/ordovin-sync")
  set(ORDOVIN_SYNC_NOTIFY "${CMAKE_INSTALL_PREFIX}/${ORDOVIN_INSTALL_DIR}/ordovin-sync-notify")
  set(_ovn_data_home "$ENV{XDG_DATA_HOME}")
  if(NOT _ovn_data_home AND DEFINED ENV{HOME})
    set(_ovn_data_home "$ENV{HOME}/.local/share")
  endif()
  set(_ovn_units_dir "${ORDOVIN_USER_UNIT_DIR}")
  if(_ovn_data_home AND NOT IS_ABSOLUTE "${_ovn_units_dir}" AND "$ENV{DESTDIR}" STREQUAL ""
     AND "${CMAKE_INSTALL_PREFIX}/share" STREQUAL "${_ovn_data_home}")
    set(_ovn_units_dir share/systemd/user)
  endif()
  set(_ovn_units "${CMAKE_INSTALL_PREFIX}/${_ovn_units_dir}")
  foreach(_ovn_unit ordovin-sync@.service ordovin-sync@.timer ordovin-sync-notify@.service)
    message(STATUS "Installing: $ENV{DESTDIR}${_ovn_units}/${_ovn_unit}")
    configure_file("${ORDOVIN_UNITS_IN}/${_ovn_unit}.in" "$ENV{DESTDIR}${_ovn_units}/${_ovn_unit}"
                   @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_ovn_units}/${_ovn_unit}")
  endforeach()
]])
