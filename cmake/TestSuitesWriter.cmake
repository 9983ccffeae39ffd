# Run by ctest: lists a GoogleTest binary's suites and writes the file that adds
# one test per suite (see TestSuites.cmake). The suites named in serial run alone.
function(tarsine_write_test_suites binary listing environment serial)
    execute_process(COMMAND "${binary}" --gtest_list_tests
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE result
        TIMEOUT 120)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${binary} failed (${result}):\n${output}\n${errors}")
    endif()

    # Suite lines start in the first column and end at their first dot
    # ("Suite.", "Instances/Suite.", "TypedSuite/0.  # TypeParam = ...");
    # test lines are indented.
    string(REPLACE ";" "\\;" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(content "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ .#][^ .]*)\\.")
            set(suite "${CMAKE_MATCH_1}")
            string(APPEND content
                "add_test([==[${suite}]==] [==[${binary}]==] [==[--gtest_filter=${suite}.*]==])\n"
                "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${environment}]==])\n")
            # ctest reads this file without the policies that allow IN_LIST.
            list(FIND serial "${suite}" serial_position)
            if(serial_position GREATER -1)
                string(APPEND content "set_tests_properties([==[${suite}]==] PROPERTIES RUN_SERIAL TRUE)\n")
            endif()
        endif()
    endforeach()
    file(WRITE "${listing}" "${content}")
endfunction()
