# End-to-end tests of the window and terminal sinks: the real program driven as a person
# would, under Xvfb and tmux (label "e2e"). A test whose tools are missing is skipped
# (status 77) with a message naming them.
set(HOISTMAR_E2E_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e)

# Reads keys through a sink module and logs their codes, for keys.sh.
add_executable(hoistmar-key-echo e2e/key_echo.cpp)
target_include_directories(hoistmar-key-echo PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(hoistmar-key-echo PRIVATE ${CMAKE_DL_LIBS})

function(hoistmar_e2e_test name script)
  add_test(NAME e2e.${name} COMMAND bash ${HOISTMAR_E2E_DIR}/${script} ${ARGN})
  set_tests_properties(e2e.${name} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
endfunction()

# The sink modules this build has (SDL2, libchafa and libpng may be missing).
set(HOISTMAR_BUILT_SINKS "")
set(HOISTMAR_BUILT_SINK_MODULES "")
foreach(sink window terminal)
  if(TARGET hoistmar-sink-${sink})
    list(APPEND HOISTMAR_BUILT_SINKS ${sink})
    list(APPEND HOISTMAR_BUILT_SINK_MODULES $<TARGET_FILE:hoistmar-sink-${sink}>)
  endif()
endforeach()

hoistmar_e2e_test(modules modules.sh $<TARGET_FILE:hoistmar> ${HOISTMAR_BUILT_SINK_MODULES})
hoistmar_e2e_test(choice choice.sh $<TARGET_FILE:hoistmar> ${HOISTMAR_BUILT_SINKS})

if(TARGET hoistmar-sink-window)
  hoistmar_e2e_test(window window.sh $<TARGET_FILE:hoistmar>)
  hoistmar_e2e_test(window_keys keys.sh window $<TARGET_FILE:hoistmar-key-echo>
    $<TARGET_FILE:hoistmar-sink-window>)
endif()

if(TARGET hoistmar-sink-terminal)
  hoistmar_e2e_test(terminal terminal.sh $<TARGET_FILE:hoistmar>)
  hoistmar_e2e_test(terminal_keys keys.sh terminal $<TARGET_FILE:hoistmar-key-echo>
    $<TARGET_FILE:hoistmar-sink-terminal>)
  # Every way out of a show, on a pseudo-terminal (python3).
  if(TARGET hoistmar-shot)
    foreach(case crash_signals stalled_output ignored_signals pasted_input huge_terminal ascii_outside_utf8
                 colours_follow_terminfo echoed_names quiet_fallback)
      add_test(NAME e2e.terminal_exits.${case}
        COMMAND python3 ${HOISTMAR_E2E_DIR}/terminal_exits.py $<TARGET_FILE:hoistmar> $<TARGET_FILE:hoistmar-shot> ${case})
      set_tests_properties(e2e.terminal_exits.${case} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
    endforeach()
  endif()
  # The images are compared with hoistmar-shot's pictures of the same flags.
  if(TARGET hoistmar-shot)
    hoistmar_e2e_test(terminal_images terminal_images.sh $<TARGET_FILE:hoistmar>
      $<TARGET_FILE:hoistmar-shot>)
  endif()
endif()

# The completion scripts, run by bash, zsh and fish.
if(TARGET hoistmar-completion)
  hoistmar_e2e_test(completion completion.sh ${CMAKE_BINARY_DIR}/completion $<TARGET_FILE:hoistmar-words>
    $<TARGET_FILE_DIR:hoistmar>)
endif()

# The install tree, moved after installing, shows a flag through its own terminal module.
if(TARGET hoistmar-sink-terminal AND TARGET hoistmar-sink-window AND TARGET hoistmar-completion
   AND TARGET hoistmar-man)
  hoistmar_e2e_test(installed installed.sh ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_LIBDIR})
endif()

# The terminal sink's pure parts, without a terminal: key decoding, layout, cells, base64,
# the kitty and iTerm2 images.
add_executable(terminal_parts_test terminal_keys_test.cpp terminal_output_test.cpp)
target_link_libraries(terminal_parts_test PRIVATE hoistmar_terminal_parts GTest::gtest_main)
gtest_discover_tests(terminal_parts_test)

# The picture as symbols through chafa, with the title drawn by the adapter written as text.
if(TARGET hoistmar_terminal_canvas)
  add_executable(terminal_canvas_test terminal_canvas_test.cpp test_sinks.cpp)
  target_link_libraries(terminal_canvas_test PRIVATE hoistmar_terminal_canvas hoistmar_device GTest::gtest_main)
  gtest_discover_tests(terminal_canvas_test)
endif()
