# hoistmar-planegen: catalogue/art/*.svg -> catalogue/planes/*.lz4 (see tools/planegen.cpp).
# Built only where librsvg, cairo and liblz4 are found; the build itself never runs it, the
# planes are committed and tests/pictures.cmake checks that they match their sources.
if(NOT EMSCRIPTEN)  # pkg-config would find the host's libraries
  pkg_check_modules(PLANEGEN IMPORTED_TARGET librsvg-2.0 cairo liblz4)
endif()
if(PLANEGEN_FOUND)
  add_executable(hoistmar-planegen planegen.cpp)
  target_link_libraries(hoistmar-planegen PRIVATE hoistmar_catalogue PkgConfig::PLANEGEN)
else()
  message(STATUS "librsvg-2.0, cairo or liblz4 not found: hoistmar-planegen is not built")
endif()
