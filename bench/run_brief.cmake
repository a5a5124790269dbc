cmake_minimum_required(VERSION 3.16)
# Runs one benchmark or picture tool briefly, as a test: in a fresh folder of
# its own (WORK), "@WORK@" in its arguments (separated by "|") standing for
# that folder, with KVORDOSE.IN holding INPUT (lines separated by "|") when
# one is given. The test fails when the program ends with anything but 0.
#
#   cmake -DPROGRAM=<path> -DWORK=<folder> [-DARGS=a|b] [-DINPUT=line|line] -P run_brief.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}" "${WORK}/home")
string(REPLACE "@WORK@" "${WORK}" args "${ARGS}")
string(REPLACE "|" ";" args "${args}")
if(INPUT)
    string(REPLACE "|" "\r\n" input "${INPUT}")
    file(WRITE "${WORK}/KVORDOSE.IN" "${input}\r\n")
endif()
execute_process(COMMAND "${PROGRAM}" ${args} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${rc}")
endif()
