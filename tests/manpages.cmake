# The manual pages name every key, alias, keyword and option the programs accept.
if(TARGET hoistmar-man AND TARGET hoistmar-shot)
  add_test(NAME manpages.name_every_word
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/manpages.sh ${CMAKE_BINARY_DIR}/man
                   $<TARGET_FILE:hoistmar-words> $<TARGET_FILE:hoistmar-shot>)
  set_tests_properties(manpages.name_every_word PROPERTIES SKIP_RETURN_CODE 77)
endif()
