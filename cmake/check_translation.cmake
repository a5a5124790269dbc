# Run as a script (cmake -P): brings a copy of the translation TS in step with
# the sources listed in SOURCES (with LUPDATE) and fails, naming them, when
# texts are left without a translation.
file(COPY_FILE "${TS}" "${COPY}")
execute_process(COMMAND "${LUPDATE}" -silent -no-obsolete -locations none "@${SOURCES}" -ts "${COPY}"
                RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status})")
endif()
file(READ "${COPY}" ts)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*(<comment>[^<]*</comment>[ \t\r\n]*)?<translation type=\"unfinished\"" unfinished "${ts}")
list(LENGTH unfinished count)
if(count GREATER 0)
    set(texts "")
    foreach(entry IN LISTS unfinished)
        string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" text "${entry}")
        string(APPEND texts "\n  ${text}")
    endforeach()
    message(FATAL_ERROR "${count} text(s) without a translation in ${TS}:${texts}\n"
                        "Run: cmake --build <build> --target kvor_update_translation_de, then translate them.")
endif()
message(STATUS "Every text has its translation in ${TS}")
