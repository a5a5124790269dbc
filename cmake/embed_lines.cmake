# Turns a text file into a C++ array of its lines, so that reference data is
# compiled into the program. Usage: cmake -DINPUT=.. -DOUTPUT=.. -DNAME=.. -DNAMESPACE=.. -P embed_lines.cmake
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
list(LENGTH lines count)
set(body "")
foreach(line IN LISTS lines)
    string(REPLACE "\\" "\\\\" line "${line}")
    string(REPLACE "\"" "\\\"" line "${line}")
    string(APPEND body "    \"${line}\",\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.\nnamespace ${NAMESPACE} {\nextern const char* const ${NAME}[];\nextern const int ${NAME}Count;\nconst char* const ${NAME}[] = {\n${body}};\nconst int ${NAME}Count = ${count};\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
