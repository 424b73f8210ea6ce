# The Targa reader's fuzzer (libFuzzer, with AddressSanitizer and UBSan), built only in a clang
# build configured with -DZORVANE_FUZZ=ON; mk/fuzz.mk makes that build and runs it.
if(ZORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZORVANE_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    set(fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
    set(sanitize -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
                 -fno-omit-frame-pointer)

    # Only the reader itself is built with the fuzzer's instrumentation.
    add_executable(fuzz_tga ${fuzz_dir}/TgaImageFuzz.cpp ${PROJECT_SOURCE_DIR}/src/view/TgaImage.cpp)
    target_include_directories(fuzz_tga PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(fuzz_tga PRIVATE ${sanitize} -g -O1)
    target_link_options(fuzz_tga PRIVATE ${sanitize})

    # The seed corpus is made afresh by every build from the fixture writer, ImageMagick and the
    # game's own pictures; none of it is kept in the repository.
    add_executable(tga_seeds ${fuzz_dir}/TgaSeeds.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/TgaFiles.cpp)
    target_include_directories(tga_seeds PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(tga_seeds PRIVATE ZORVANE_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/tmp")
    add_custom_target(tga_seed_corpus
        COMMAND ${fuzz_dir}/make-seed-corpus ${CMAKE_BINARY_DIR}/fuzz/seeds $<TARGET_FILE:tga_seeds>
                ${ZORVANE_GAME_DIR}/images
        DEPENDS tga_seeds
        COMMENT "Making the Targa seed corpus")
    add_dependencies(tga_seed_corpus game_images)
    add_dependencies(fuzz_tga tga_seed_corpus)
endif()
