# kvor_add_test(<name> SOURCES <files...> LIBS <targets...>)
# A QTest executable run by CTest offscreen, in its own temporary working folder.
function(kvor_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_compile_definitions(${name} PRIVATE KVOR_APP_DIR="${KVOR_APP_DIR}"
                                               KVOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;${ARG_ENVIRONMENT}"
        TIMEOUT 300)
endfunction()

# kvor_add_library(<name> CORE|UI SOURCES <files...> LIBS <targets...>)
# CORE libraries may use QtCore only, so that every rule works without a window;
# UI libraries hold the thin windows.
function(kvor_add_library name kind)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    if(kind STREQUAL "CORE")
        target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
    else()
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport ${ARG_LIBS})
    endif()
endfunction()

# kvor_embed_lines(<output.cpp> <input> <array name> <namespace>)
function(kvor_embed_lines output input name ns)
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name} -DNAMESPACE=${ns}
                -P "${PROJECT_SOURCE_DIR}/cmake/embed_lines.cmake"
        DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/embed_lines.cmake"
        VERBATIM)
endfunction()

# kvor_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> [SECONDS n] [CORPUS dir] [MAX_LEN bytes]
#                 [OPTIONS <libFuzzer flags...>])
# A libFuzzer target (clang only), run by CTest for a bounded time. New inputs go to a
# corpus folder in the build tree; CORPUS names a folder of seed inputs in the sources,
# read as a second corpus and never written. MAX_LEN lets inputs grow past what the
# seeds alone would allow (libFuzzer otherwise keeps to the largest seed's length).
function(kvor_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SECONDS;CORPUS;MAX_LEN;RSS_MB" "SOURCES;LIBS;OPTIONS" ${ARGN})
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 30)
    endif()
    # The most resident memory a run may reach before libFuzzer calls it a fault.
    if(NOT ARG_RSS_MB)
        set(ARG_RSS_MB 2048)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    set(corpus "${CMAKE_BINARY_DIR}/fuzz/${name}-corpus")
    file(MAKE_DIRECTORY "${corpus}")
    set(options -max_total_time=${ARG_SECONDS} -rss_limit_mb=${ARG_RSS_MB} -timeout=10)
    if(ARG_MAX_LEN)
        list(APPEND options -max_len=${ARG_MAX_LEN})
    endif()
    list(APPEND options ${ARG_OPTIONS})
    set(seeds)
    if(ARG_CORPUS)
        get_filename_component(seeds "${ARG_CORPUS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        if(NOT IS_DIRECTORY "${seeds}")
            message(FATAL_ERROR "kvor_add_fuzzer(${name}): no seed folder ${seeds}")
        endif()
    endif()
    add_test(NAME ${name} COMMAND ${name} ${options} "${corpus}" ${seeds})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
        TIMEOUT 600)
endfunction()
