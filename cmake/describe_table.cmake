# cmake -DTABLE=<dose.csv> -DOUTPUT=<dosedata.txt> -DVERSION=<x.y> -DSOURCE=<text>
#       [-DCHAINS=<chains.csv> -DCHAINS_SOURCE=<text>]
#       [-DWORKER_SOURCE=<text> -DWORKER_1UM_SOURCE=<text> -DPUBLIC_SOURCE=<text>] -P describe_table.cmake
# Writes the description of the engine's reference table (and of its decay chain marks)
# that the engine checks the files against at every call and the About window shows:
# ASCII lines key=value ended by CR LF. Rows count the lines after the header that hold
# anything but blanks, as the engine does.
function(count_rows file out)
    file(STRINGS "${file}" lines REGEX "[^ \t\r]")
    list(LENGTH lines count)
    if(count GREATER 0)
        math(EXPR count "${count} - 1")
    endif()
    set(${out} ${count} PARENT_SCOPE)
endfunction()

file(SHA256 "${TABLE}" hash)
count_rows("${TABLE}" count)
get_filename_component(name "${TABLE}" NAME)
set(text "Engine=KVORDOSE stand-in dose engine ${VERSION}\r\n")
string(APPEND text "Table=${name}\r\n")
string(APPEND text "Rows=${count}\r\n")
string(APPEND text "SHA-256=${hash}\r\n")
string(APPEND text "Source=${SOURCE}\r\n")
if(DEFINED CHAINS)
    file(SHA256 "${CHAINS}" hash)
    count_rows("${CHAINS}" count)
    get_filename_component(name "${CHAINS}" NAME)
    string(APPEND text "Chains=${name}\r\n")
    string(APPEND text "ChainRows=${count}\r\n")
    string(APPEND text "ChainSHA-256=${hash}\r\n")
    string(APPEND text "ChainSource=${CHAINS_SOURCE}\r\n")
endif()
# Where each part of the table comes from, for line 5 of its sets.
foreach(part WORKER_SOURCE:WorkerSource WORKER_1UM_SOURCE:Worker1umSource PUBLIC_SOURCE:PublicSource)
    string(REPLACE ":" ";" part "${part}")
    list(GET part 0 variable)
    list(GET part 1 key)
    if(DEFINED ${variable} AND NOT "${${variable}}" STREQUAL "")
        string(APPEND text "${key}=${${variable}}\r\n")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${text}")
