# Registers one ctest test per GoogleTest suite of a test binary.
#
# A sanitized test binary takes over a second just to start, so one process per
# test cost more than the tests themselves. One process per suite keeps a
# failure's report to its suite while paying the start-up once per suite; the
# tests of a suite must therefore leave no state behind for the next one.
#
# The suites are listed when ctest starts (not at build time), and again only
# when the binary is newer than the last listing.
set(_tarsine_test_suites_writer "${CMAKE_CURRENT_LIST_DIR}/TestSuitesWriter.cmake")

function(tarsine_add_test_suites target)
    cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
    set(listing "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set(loader "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_loader.cmake")
    string(JOIN ";" environment ${ARG_ENVIRONMENT})
    file(GENERATE OUTPUT "${loader}" CONTENT
"set(_binary [==[$<TARGET_FILE:${target}>]==])
set(_listing [==[${listing}]==])
if(NOT EXISTS \"\${_listing}\" OR \"\${_binary}\" IS_NEWER_THAN \"\${_listing}\")
    include([==[${_tarsine_test_suites_writer}]==])
    tarsine_write_test_suites(\"\${_binary}\" \"\${_listing}\" [==[${environment}]==])
endif()
include(\"\${_listing}\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${loader}")
endfunction()
