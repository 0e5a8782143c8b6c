# The menu entry (hoistmar.desktop, the slideshow in a window) and its icon: the middle
# of the rainbow flag, made by hoistmar-shot at build time at the sizes of the hicolor
# icon theme, installed as share/icons/hicolor/SIZExSIZE/apps/hoistmar.png.
set(HOISTMAR_ICON_FLAG rainbow1979)
set(HOISTMAR_ICON_SIZES 16 22 24 32 48 64 128 256)

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/menu/hoistmar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(TARGET hoistmar-shot)
  set(icons "")
  foreach(size ${HOISTMAR_ICON_SIZES})
    set(folder ${CMAKE_BINARY_DIR}/icons/${size}x${size})
    add_custom_command(
      OUTPUT ${folder}/${HOISTMAR_ICON_FLAG}.png
      COMMAND hoistmar-shot --icon ${size} --out ${folder} ${HOISTMAR_ICON_FLAG}
      DEPENDS hoistmar-shot
      COMMENT "Making the ${size} x ${size} icon")
    list(APPEND icons ${folder}/${HOISTMAR_ICON_FLAG}.png)
    install(FILES ${folder}/${HOISTMAR_ICON_FLAG}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME hoistmar.png)
  endforeach()
  add_custom_target(hoistmar-icons ALL DEPENDS ${icons})
endif()
