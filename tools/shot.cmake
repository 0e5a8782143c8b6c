# hoistmar-shot: flags to PNG files through the off-screen sink and the image sink.
if(TARGET hoistmar_image)
  add_executable(hoistmar-shot ${CMAKE_CURRENT_SOURCE_DIR}/hoistmar_shot.cpp)
  target_link_libraries(hoistmar-shot PRIVATE hoistmar_app hoistmar_image)
  install(TARGETS hoistmar-shot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
