# Builds the build-tag probe for each build type in WORK and checks what it prints: the
# version alone for the release types, the development tag for the others.
# Arguments: SOURCE (the project's source folder), WORK, GENERATOR, CXX.
set(_expected "Release=" "RelWithDebInfo=" "MinSizeRel=" "Debug=_DEVBUILD")
foreach(_case IN LISTS _expected)
    string(REGEX MATCH "^([^=]*)=(.*)$" _matched "${_case}")
    set(_type "${CMAKE_MATCH_1}")
    set(_tag "${CMAKE_MATCH_2}")
    set(_build "${WORK}/${_type}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/basictools/fixtures/build-tag" -B "${_build}"
                            -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${_type}" "-DCMAKE_CXX_COMPILER=${CXX}"
                            "-DTARSINE_SOURCE_DIR=${SOURCE}"
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "${_type}: configuring the probe failed:\n${_output}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${_build}"
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "${_type}: building the probe failed:\n${_output}")
    endif()
    execute_process(COMMAND "${_build}/build_tag_probe" RESULT_VARIABLE _result OUTPUT_VARIABLE _printed)
    string(STRIP "${_printed}" _printed)
    if(NOT _printed STREQUAL "version [1.2.3.4] tag [${_tag}]")
        message(FATAL_ERROR "${_type}: the probe printed \"${_printed}\", not the tag \"${_tag}\"")
    endif()
    message(STATUS "${_type}: ${_printed}")
endforeach()
