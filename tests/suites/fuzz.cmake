# The Targa and replay readers' fuzzers (libFuzzer, with AddressSanitizer and UBSan), built only in a clang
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
    add_executable(tga_seeds ${fuzz_dir}/TgaSeeds.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/TgaFiles.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/support/FreshFolder.cpp)
    target_include_directories(tga_seeds PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(tga_seeds PRIVATE ZORVANE_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/tmp")
    add_custom_target(tga_seed_corpus
        COMMAND ${fuzz_dir}/make-seed-corpus ${CMAKE_BINARY_DIR}/fuzz/seeds $<TARGET_FILE:tga_seeds>
                ${ZORVANE_GAME_DIR}/images
        DEPENDS tga_seeds
        COMMENT "Making the Targa seed corpus")
    add_dependencies(tga_seed_corpus game_images)
    add_dependencies(fuzz_tga tga_seed_corpus)

    # The replay reader's fuzzer, with seeds written by the format's own writer.
    # The reader checks a replay's build identity: the rules and the arithmetic's fingerprint.
    set(replay_sources ${PROJECT_SOURCE_DIR}/src/replay/ReplayFile.cpp
        ${PROJECT_SOURCE_DIR}/src/files/Files.cpp
        ${PROJECT_SOURCE_DIR}/src/replay/BuildIdentity.cpp
        ${PROJECT_SOURCE_DIR}/src/play/Arithmetic.cpp ${PROJECT_SOURCE_DIR}/src/play/Trig.cpp
        ${PROJECT_SOURCE_DIR}/src/play/MathUtil.cpp ${PROJECT_SOURCE_DIR}/src/play/Random.cpp)
    add_executable(fuzz_replay ${fuzz_dir}/ReplayFuzz.cpp ${replay_sources})
    target_include_directories(fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(fuzz_replay PRIVATE ZORVANE_VERSION="${PROJECT_VERSION}")
    target_compile_options(fuzz_replay PRIVATE ${sanitize} -g -O1)
    target_link_options(fuzz_replay PRIVATE ${sanitize})
    add_executable(replay_seeds ${fuzz_dir}/ReplaySeeds.cpp ${replay_sources})
    target_include_directories(replay_seeds PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(replay_seeds PRIVATE ZORVANE_VERSION="${PROJECT_VERSION}")
    add_custom_target(replay_seed_corpus
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-replay/seeds
        COMMAND $<TARGET_FILE:replay_seeds> ${CMAKE_BINARY_DIR}/fuzz-replay/seeds
        DEPENDS replay_seeds
        COMMENT "Making the replay seed corpus")
    add_dependencies(fuzz_replay replay_seed_corpus)
endif()
