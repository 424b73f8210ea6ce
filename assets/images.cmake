# The game's pictures are painted at build time by our own generator (tools/art) with the
# staged game font, and written into build/game/images/.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/art ${PROJECT_BINARY_DIR}/tools/art)

# The picture files, from the game's list of pictures.
set(ZORVANE_PICTURE_LIST ${PROJECT_SOURCE_DIR}/src/view/Pictures.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORVANE_PICTURE_LIST})
file(STRINGS ${ZORVANE_PICTURE_LIST} ZORVANE_PICTURE_LINES REGEX "^PICTURE\\(")
set(ZORVANE_IMAGE_FILES)
foreach(line ${ZORVANE_PICTURE_LINES})
    string(REGEX REPLACE "^PICTURE\\([A-Za-z0-9]+, \"([^\"]+)\"\\).*$" "\\1" file "${line}")
    list(APPEND ZORVANE_IMAGE_FILES ${ZORVANE_GAME_DIR}/images/${file})
endforeach()

add_custom_command(OUTPUT ${ZORVANE_IMAGE_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORVANE_GAME_DIR}/images
    COMMAND zorvane_artgen ${ZORVANE_FONT_FILE} ${ZORVANE_GAME_DIR}/images
    DEPENDS zorvane_artgen ${ZORVANE_FONT_FILE}
    COMMENT "Painting the game's pictures into images/")
add_custom_target(game_images ALL DEPENDS ${ZORVANE_IMAGE_FILES})
add_dependencies(game_images game_font)
