# The manual pages hoistmar(6) and hoistmar-shot(6), rendered at build time from their
# scdoc sources in docs/man/ when scdoc is found (Debian's scdoc package); without it the
# build goes on without them. hoistmar(6) lists the catalogue, from hoistmar-words.
find_program(HOISTMAR_SCDOC scdoc)
if(HOISTMAR_SCDOC)
  set(man_sources ${PROJECT_SOURCE_DIR}/docs/man)
  set(HOISTMAR_MAN_PAGES "")
  foreach(page hoistmar.6 hoistmar-shot.6)
    set(output ${CMAKE_BINARY_DIR}/man/${page})
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -DSCDOC=${HOISTMAR_SCDOC} -DWORDS=$<TARGET_FILE:hoistmar-words>
              -DSOURCE=${man_sources}/${page}.scd -DOUT=${output} -P ${man_sources}/render.cmake
      DEPENDS hoistmar-words ${man_sources}/${page}.scd ${man_sources}/render.cmake
      COMMENT "Rendering the manual page ${page}")
    list(APPEND HOISTMAR_MAN_PAGES ${output})
  endforeach()
  add_custom_target(hoistmar-man ALL DEPENDS ${HOISTMAR_MAN_PAGES})
  install(FILES ${HOISTMAR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "scdoc not found: building without the manual pages")
endif()
