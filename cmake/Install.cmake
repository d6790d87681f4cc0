# SPDX-License-Identifier: GPL-3.0-or-later
# Installed layout:
#   <prefix>/lib/ordovin/ordovin           the program
#   <prefix>/lib/ordovin/ordovin-sync      the unattended sync, without a window
#   <prefix>/lib/ordovin/languages/*.qm     their catalogues, where the translator looks
#   <prefix>/bin/ordovin, bin/ordovin-sync  relative links to the programs
#   <prefix>/share/man/man1/ordovin.1, ordovin-sync.1  the manual pages
#   <prefix>/share/systemd/user/ordovin-sync@.service, @.timer  a nightly
#                                           backup per profile (systemd --user)
#   <prefix>/share/applications/de.qelbix.Ordovin.desktop    the menu entry
#   <prefix>/share/metainfo/de.qelbix.Ordovin.metainfo.xml   what software centres show
#   <prefix>/share/icons/hicolor/scalable/apps/de.qelbix.Ordovin.svg
# The translator finds languages/ beside the real program file, so the links in
# bin/ need no wrapper.
set(ORDOVIN_INSTALL_DIR lib/ordovin)

install(TARGETS ordovin ordovin-sync RUNTIME DESTINATION ${ORDOVIN_INSTALL_DIR})
install(DIRECTORY ${ORDOVIN_OUT_DIR}/languages/
        DESTINATION ${ORDOVIN_INSTALL_DIR}/languages
        FILES_MATCHING PATTERN "*.qm")

install(CODE "set(ORDOVIN_INSTALL_DIR \"${ORDOVIN_INSTALL_DIR}\")")
install(CODE [[
  set(_ovn_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(MAKE_DIRECTORY "${_ovn_bin}")
  foreach(_ovn_prog ordovin ordovin-sync)
    message(STATUS "Installing: ${_ovn_bin}/${_ovn_prog} -> ../${ORDOVIN_INSTALL_DIR}/${_ovn_prog}")
    file(REMOVE "${_ovn_bin}/${_ovn_prog}")
    file(CREATE_LINK "../${ORDOVIN_INSTALL_DIR}/${_ovn_prog}" "${_ovn_bin}/${_ovn_prog}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/${_ovn_prog}")
  endforeach()
]])

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/de.qelbix.Ordovin.desktop
        DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/de.qelbix.Ordovin.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/de.qelbix.Ordovin.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/ordovin.1
              ${CMAKE_CURRENT_SOURCE_DIR}/resources/ordovin-sync.1
        DESTINATION share/man/man1)

# The service names the installed program by its full path, which is known
# only when installing (--prefix); share/systemd/user is where the user's
# systemd looks below /usr, /usr/local and ~/.local alike.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/systemd/ordovin-sync@.timer
        DESTINATION share/systemd/user)
install(CODE "set(ORDOVIN_SERVICE_IN \"${CMAKE_CURRENT_SOURCE_DIR}/resources/systemd/ordovin-sync@.service.in\")")
install(CODE [[
  set(ORDOVIN_SYNC "${CMAKE_INSTALL_PREFIX}/bin/ordovin-sync")
  set(_ovn_unit "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/systemd/user/ordovin-sync@.service")
  message(STATUS "Installing: ${_ovn_unit}")
  configure_file("${ORDOVIN_SERVICE_IN}" "${_ovn_unit}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/systemd/user/ordovin-sync@.service")
]])
