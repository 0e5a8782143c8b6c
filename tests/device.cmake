# The graphics device: the emulated adapter, the drawing operations, the stroked font,
# mode set-up and keys, the PNG image sink, and golden images of the primitives.
set(HOISTMAR_DEVICE_TESTS adapter draw text mode png golden)
foreach(name ${HOISTMAR_DEVICE_TESTS})
  add_executable(device_${name}_test ${CMAKE_CURRENT_SOURCE_DIR}/device_${name}_test.cpp)
  target_link_libraries(device_${name}_test PRIVATE hoistmar_device hoistmar_image GTest::gtest_main)
  gtest_discover_tests(device_${name}_test)
endforeach()

# Golden images live in the source tree; candidates, actual and diff images go to the
# build folder. HOISTMAR_UPDATE_GOLDEN=1 rewrites the goldens (after a person has looked).
target_compile_definitions(device_golden_test PRIVATE
  HOISTMAR_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden"
  HOISTMAR_GOLDEN_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/golden_output")

# hoistmar-shot run as a program, compared with the same flags painted in process.
add_executable(device_shot_test ${CMAKE_CURRENT_SOURCE_DIR}/device_shot_test.cpp)
target_link_libraries(device_shot_test PRIVATE hoistmar_app hoistmar_image GTest::gtest_main)
target_compile_definitions(device_shot_test PRIVATE HOISTMAR_SHOT="$<TARGET_FILE:hoistmar-shot>")
add_dependencies(device_shot_test hoistmar-shot)
gtest_discover_tests(device_shot_test)
