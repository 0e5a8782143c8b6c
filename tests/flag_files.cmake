# Flag files: the loader and its limits, the folders and search path, and the writer,
# whose files of the built-in flags must paint them pixel for pixel.
add_executable(flag_files_test
  ${CMAKE_CURRENT_SOURCE_DIR}/flag_file_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/flag_source_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_sinks.cpp)
target_include_directories(flag_files_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(flag_files_test PRIVATE hoistmar_app GTest::gtest_main)
gtest_discover_tests(flag_files_test DISCOVERY_TIMEOUT 60)
target_compile_definitions(flag_files_test PRIVATE HOISTMAR_FLAG_REGRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/flag_regressions")
target_compile_definitions(flag_files_test PRIVATE HOISTMAR_FLAGS_EXTRA="${PROJECT_SOURCE_DIR}/flags-extra")
target_compile_definitions(flag_files_test PRIVATE HOISTMAR_README="${PROJECT_SOURCE_DIR}/README.md")
