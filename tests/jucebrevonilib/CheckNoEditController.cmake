# Fails when PROGRAM (a test binary of the interface library) holds code of the edit
# controller: the library stands below it and is tested without it.
execute_process(COMMAND "${NM}" -C --defined-only "${PROGRAM}" OUTPUT_VARIABLE _symbols RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${PROGRAM}")
endif()
string(REGEX MATCH "[^\n]* [TtDd] Brevoni::WrapperLib::(BaseController|VozedBaseView|VozedUIBuilder|VozedViewComp|ParamSelector)::[^\n]*" _found "${_symbols}")
if(_found)
    message(FATAL_ERROR "${PROGRAM} holds edit controller code: ${_found}")
endif()
message(STATUS "${PROGRAM} holds no edit controller code")
