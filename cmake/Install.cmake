# Installed layout:
#   <prefix>/lib/ordovin/ordovin           the program
#   <prefix>/lib/ordovin/languages/*.qm     its catalogues, where the translator looks
#   <prefix>/bin/ordovin                    a relative link to the program
#   <prefix>/share/applications/de.qelbix.Ordovin.desktop    the menu entry
#   <prefix>/share/metainfo/de.qelbix.Ordovin.metainfo.xml   what software centres show
#   <prefix>/share/icons/hicolor/scalable/apps/de.qelbix.Ordovin.svg
# The translator finds languages/ beside the real program file, so the link in
# bin/ needs no wrapper.
set(ORDOVIN_INSTALL_DIR lib/ordovin)

install(TARGETS ordovin RUNTIME DESTINATION ${ORDOVIN_INSTALL_DIR})
install(DIRECTORY ${ORDOVIN_OUT_DIR}/languages/
        DESTINATION ${ORDOVIN_INSTALL_DIR}/languages
        FILES_MATCHING PATTERN "*.qm")

install(CODE "set(ORDOVIN_INSTALL_DIR \"${ORDOVIN_INSTALL_DIR}\")")
install(CODE [[
  set(_ovn_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  message(STATUS "Installing: ${_ovn_bin}/ordovin -> ../${ORDOVIN_INSTALL_DIR}/ordovin")
  file(MAKE_DIRECTORY "${_ovn_bin}")
  file(REMOVE "${_ovn_bin}/ordovin")
  file(CREATE_LINK "../${ORDOVIN_INSTALL_DIR}/ordovin" "${_ovn_bin}/ordovin" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/ordovin")
]])

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/de.qelbix.Ordovin.desktop
        DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/de.qelbix.Ordovin.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/de.qelbix.Ordovin.svg
        DESTINATION share/icons/hicolor/scalable/apps)
