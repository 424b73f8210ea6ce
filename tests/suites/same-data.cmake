# The game's data written by the generators of this build (tools/CMakeLists.txt), another
# machine's under ctest's emulator, must be the bytes of the main build's: its pictures, its
# sound effects and the music before lame encodes it (lame runs where the data package is made).
#   ZORVANE_REFERENCE_GAME   the main build's game folder (build/game)
#   ZORVANE_REFERENCE_MUSIC  the main build's music, as the sound tool wrote it
set(ZORVANE_REFERENCE_GAME "" CACHE PATH "The main build's game folder, whose data is compared")
set(ZORVANE_REFERENCE_MUSIC "" CACHE FILEPATH "The main build's music WAV")
if(NOT ZORVANE_REFERENCE_GAME OR NOT ZORVANE_REFERENCE_MUSIC)
    message(FATAL_ERROR "ZORVANE_REFERENCE_GAME and ZORVANE_REFERENCE_MUSIC name the data compared")
endif()
set(written ${CMAKE_BINARY_DIR}/written)
file(MAKE_DIRECTORY ${written}/images ${written}/audio)
add_test(NAME data.PaintsPictures
         COMMAND zorvane_artgen ${ZORVANE_REFERENCE_GAME}/fonts/Cookies.ttf ${written}/images)
add_test(NAME data.SynthesisesSounds
         COMMAND zorvane_audio ${written}/audio ${written}/backgroundmusic.wav)
set_tests_properties(data.PaintsPictures data.SynthesisesSounds PROPERTIES
    TIMEOUT 600 LABELS data FIXTURES_SETUP written_data)
add_test(NAME data.SameBytesAsMainBuild
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/../assets/same-data.sh ${ZORVANE_REFERENCE_GAME}
                 ${ZORVANE_REFERENCE_MUSIC} ${written})
set_tests_properties(data.SameBytesAsMainBuild PROPERTIES
    TIMEOUT 60 LABELS data FIXTURES_REQUIRED written_data)
