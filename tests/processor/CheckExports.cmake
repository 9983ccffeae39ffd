# Fails unless the dynamic symbol table of LIBRARY defines exactly the symbols
# listed in EXPECTED.
execute_process(
    COMMAND "${NM}" -D --defined-only "${LIBRARY}"
    OUTPUT_VARIABLE _output
    RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

string(REGEX MATCHALL "[^\n]+" _lines "${_output}")
set(_symbols "")
foreach(_line ${_lines})
    string(REGEX REPLACE "^.* " "" _symbol "${_line}")
    list(APPEND _symbols "${_symbol}")
endforeach()
list(SORT _symbols)
set(_expected ${EXPECTED})
list(SORT _expected)
if(NOT "${_symbols}" STREQUAL "${_expected}")
    message(FATAL_ERROR "${LIBRARY} exports [${_symbols}], expected [${_expected}]")
endif()
message(STATUS "${LIBRARY} exports only ${_expected}")
