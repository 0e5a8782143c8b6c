# The graphics device: the emulated adapter, the drawing operations, the stroked font,
# mode set-up and keys, the PNG image sink, and golden images of the primitives.
set(HOISTMAR_DEVICE_TESTS adapter draw text mode png golden)
foreach(name ${HOISTMAR_DEVICE_TESTS})
  add_executable(device_${name}_test ${CMAKE_CURRENT_SOURCE_DIR}/device_${name}_test.cpp)
  target_link_libraries(device_${name}_test PRIVATE hoistmar_device hoistmar_image GTest::gtest_main)
  gtest_discover_tests(device_${name}_test)
endforeach()

# The golden images are compared as golden.cmake says.
target_link_libraries(device_golden_test PRIVATE hoistmar_golden_image)

# hoistmar-shot run as a program, compared with the same flags painted in process.
add_executable(device_shot_test ${CMAKE_CURRENT_SOURCE_DIR}/device_shot_test.cpp)
target_link_libraries(device_shot_test PRIVATE hoistmar_app hoistmar_image GTest::gtest_main)
target_compile_definitions(device_shot_test PRIVATE HOISTMAR_SHOT="$<TARGET_FILE:hoistmar-shot>")
add_dependencies(device_shot_test hoistmar-shot)
gtest_discover_tests(device_shot_test)
