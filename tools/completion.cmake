# Shell completion for bash, zsh and fish, generated at build time from the words the
# programs take (hoistmar-words, hoistmar-shot --help), so that it follows the catalogue.
# Installed where each shell looks: bash-completion's completionsdir, zsh's
# vendor-completions and fish's vendor_completions.d, all under the data folder.
add_executable(hoistmar-words ${CMAKE_CURRENT_SOURCE_DIR}/hoistmar_words.cpp)
target_link_libraries(hoistmar-words PRIVATE hoistmar_app hoistmar_terminal_parts)

if(TARGET hoistmar-shot)
  set(completion_dir ${CMAKE_BINARY_DIR}/completion)
  set(completion_templates ${CMAKE_CURRENT_SOURCE_DIR}/completion)
  set(completion_scripts hoistmar.bash hoistmar-shot.bash _hoistmar.zsh hoistmar.fish hoistmar-shot.fish)
  list(TRANSFORM completion_scripts PREPEND ${completion_dir}/ OUTPUT_VARIABLE completion_outputs)
  file(GLOB completion_inputs ${completion_templates}/*.in)
  add_custom_command(
    OUTPUT ${completion_outputs}
    COMMAND ${CMAKE_COMMAND} -DWORDS=$<TARGET_FILE:hoistmar-words> -DSHOT=$<TARGET_FILE:hoistmar-shot>
            -DTEMPLATES=${completion_templates} -DOUT=${completion_dir}
            -P ${completion_templates}/generate.cmake
    DEPENDS hoistmar-words hoistmar-shot ${completion_inputs} ${completion_templates}/generate.cmake
    COMMENT "Generating the shell completion scripts")
  add_custom_target(hoistmar-completion ALL DEPENDS ${completion_outputs})

  set(bash_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES ${completion_dir}/hoistmar.bash DESTINATION ${bash_dir} RENAME hoistmar)
  install(FILES ${completion_dir}/hoistmar-shot.bash DESTINATION ${bash_dir} RENAME hoistmar-shot)
  install(FILES ${completion_dir}/_hoistmar.zsh DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
          RENAME _hoistmar)
  install(FILES ${completion_dir}/hoistmar.fish ${completion_dir}/hoistmar-shot.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()
