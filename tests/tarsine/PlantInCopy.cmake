cmake_minimum_required(VERSION 3.22)
# Copies a check's input with one text of it replaced and runs the check on the copy,
# which must fail. Run with -DINPUT (the file), -DFIND and -DREPLACE (the planted
# change), -DCOPY (where the copy goes) and -DCHECK (the check's command line, its
# words separated by "|", @COPY@ where the copy's path goes).
file(READ "${INPUT}" _text)
string(FIND "${_text}" "${FIND}" _at)
if(_at EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds no \"${FIND}\" to plant into")
endif()
string(REPLACE "${FIND}" "${REPLACE}" _text "${_text}")
file(WRITE "${COPY}" "${_text}")
string(REPLACE "|" ";" _command "${CHECK}")
string(REPLACE "@COPY@" "${COPY}" _command "${_command}")
execute_process(COMMAND ${_command} RESULT_VARIABLE _result)
if(NOT _result EQUAL 1)
    message(FATAL_ERROR "The check answered ${_result} to the planted copy")
endif()
