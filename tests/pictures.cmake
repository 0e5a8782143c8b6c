# The picture path: the LZ4 decoder (format cases, bounds, differential against liblz4, the
# stored planes, the fuzzer's kept inputs) and the check that the stored planes are exactly
# what the generator makes from catalogue/art/.
if(NOT TARGET PkgConfig::LZ4)
  pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
endif()

add_executable(lz4_test lz4_test.cpp)
target_link_libraries(lz4_test PRIVATE hoistmar_catalogue hoistmar_engine PkgConfig::LZ4 GTest::gtest_main)
target_compile_definitions(lz4_test PRIVATE
  HOISTMAR_PLANE_DIR="${PROJECT_SOURCE_DIR}/catalogue/planes"
  HOISTMAR_FUZZ_REGRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions")
gtest_discover_tests(lz4_test)

# Regenerates the twelve planes in memory and compares them byte for byte with the
# committed files (hoistmar-planegen is only built where librsvg and cairo are found).
if(TARGET hoistmar-planegen)
  add_test(NAME planes_match_art
           COMMAND hoistmar-planegen ${PROJECT_SOURCE_DIR}/catalogue/art ${PROJECT_SOURCE_DIR}/catalogue/planes --check)
  # librsvg and fontconfig keep caches for the life of the process.
  set_tests_properties(planes_match_art PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
