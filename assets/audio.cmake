# Sound effects and background music, synthesised at build time by our generator in
# tools/audio; the music is then encoded to MP3 with lame, whose info tag records the encoder
# delay and padding so that the decoder can play the loop back without a gap.

find_program(ZORVANE_LAME lame REQUIRED)

file(GLOB ZORVANE_AUDIO_TOOL_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/../tools/audio/*.cpp)
add_executable(zorvane_audio ${ZORVANE_AUDIO_TOOL_SOURCES})
# The generator reads the list of effects from the game's own sources.
target_include_directories(zorvane_audio PRIVATE ${PROJECT_SOURCE_DIR}/src)

# The effect files, from the game's list of sound effects.
set(ZORVANE_SOUND_LIST ${PROJECT_SOURCE_DIR}/src/sound/SoundEffects.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORVANE_SOUND_LIST})
file(STRINGS ${ZORVANE_SOUND_LIST} ZORVANE_SOUND_LINES REGEX "^SOUND_EFFECT\\(")
set(ZORVANE_AUDIO_DIR ${ZORVANE_GAME_DIR}/audio)
set(ZORVANE_EFFECT_FILES)
foreach(line ${ZORVANE_SOUND_LINES})
    string(REGEX REPLACE "^SOUND_EFFECT\\([A-Za-z0-9]+, \"([^\"]+)\"\\).*$" "\\1" file "${line}")
    list(APPEND ZORVANE_EFFECT_FILES ${ZORVANE_AUDIO_DIR}/${file})
endforeach()
set(ZORVANE_MUSIC_WAV ${CMAKE_CURRENT_BINARY_DIR}/backgroundmusic.wav)
set(ZORVANE_MUSIC_FILE ${ZORVANE_AUDIO_DIR}/backgroundmusic.mp3)

add_custom_command(OUTPUT ${ZORVANE_EFFECT_FILES} ${ZORVANE_MUSIC_FILE}
    BYPRODUCTS ${ZORVANE_MUSIC_WAV}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORVANE_AUDIO_DIR}
    COMMAND zorvane_audio ${ZORVANE_AUDIO_DIR} ${ZORVANE_MUSIC_WAV}
    COMMAND ${ZORVANE_LAME} --quiet --noreplaygain -q 2 -b 192 ${ZORVANE_MUSIC_WAV}
            ${ZORVANE_MUSIC_FILE}
    DEPENDS zorvane_audio
    COMMENT "Synthesising sound effects and music")
add_custom_target(game_audio ALL DEPENDS ${ZORVANE_EFFECT_FILES} ${ZORVANE_MUSIC_FILE})
