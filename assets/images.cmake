# The game's pictures are painted at build time by our own generator (tools/art) with the
# staged game font, and written into build/game/images/.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/art ${PROJECT_BINARY_DIR}/tools/art)

set(ZORVANE_IMAGE_FILES)
foreach(name titlescreen instructions gameover background player enemy bonus)
    list(APPEND ZORVANE_IMAGE_FILES ${ZORVANE_GAME_DIR}/images/${name}.tga)
endforeach()

add_custom_command(OUTPUT ${ZORVANE_IMAGE_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORVANE_GAME_DIR}/images
    COMMAND zorvane_artgen ${ZORVANE_FONT_FILE} ${ZORVANE_GAME_DIR}/images
    DEPENDS zorvane_artgen ${ZORVANE_FONT_FILE}
    COMMENT "Painting the game's pictures into images/")
add_custom_target(game_images ALL DEPENDS ${ZORVANE_IMAGE_FILES})
add_dependencies(game_images game_font)
