# Registers one ctest test per GoogleTest suite of a test binary.
#
# A sanitized test binary takes over a second just to start, so one process per
# test cost more than the tests themselves. One process per suite keeps a
# failure's report to its suite while paying the start-up once per suite; the
# tests of a suite must therefore leave no state behind for the next one.
#
# The suites are listed when ctest starts (not at build time), and again only
# when the binary or its registration is newer than the last listing.
#
# SERIAL_SUITES run with no other test beside them: those that type need the
# keyboard focus, which belongs to one window of the whole display.
set(_tarsine_test_suites_writer "${CMAKE_CURRENT_LIST_DIR}/TestSuitesWriter.cmake")

function(tarsine_add_test_suites target)
    cmake_parse_arguments(ARG "" "" "ENVIRONMENT;SERIAL_SUITES" ${ARGN})
    set(listing "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set(loader "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_loader.cmake")
    string(JOIN ";" environment ${ARG_ENVIRONMENT})
    string(JOIN ";" serial ${ARG_SERIAL_SUITES})
    file(GENERATE OUTPUT "${loader}" CONTENT
"set(_binary [==[$<TARGET_FILE:${target}>]==])
set(_listing [==[${listing}]==])
if(NOT EXISTS \"\${_listing}\" OR \"\${_binary}\" IS_NEWER_THAN \"\${_listing}\"
   OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${_listing}\")
    include([==[${_tarsine_test_suites_writer}]==])
    tarsine_write_test_suites(\"\${_binary}\" \"\${_listing}\" [==[${environment}]==] [==[${serial}]==])
endif()
include(\"\${_listing}\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${loader}")
endfunction()

# Gives a test target the paths it needs as named constants:
#   tarsine_test_paths(target NAME value [NAME value ...])   (may be called again)
# The values live in one generated source, and each file of the target sees only
# their names (through a generated header it includes first). A path written into
# every compile command would make each object differ from one checkout to the
# next, and a fresh clone would then rebuild every test from nothing.
function(tarsine_test_paths target)
    get_target_property(known ${target} TARSINE_TEST_PATHS)
    if(NOT known)
        target_compile_options(${target} PRIVATE -include "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.h")
        target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp")
        # A deferred call reads its arguments when it runs: pass the name as text.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _tarsine_write_test_paths [[${target}]])")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY TARSINE_TEST_PATHS ${ARGN})
endfunction()

function(_tarsine_write_test_paths target)
    get_target_property(pairs ${target} TARSINE_TEST_PATHS)
    string(MAKE_C_IDENTIFIER "TarsineTestPaths_${target}" space)
    set(declarations "#pragma once\nnamespace ${space}\n{\n")
    set(macros "")
    # The header comes first in this file too: its names must not stand for themselves here.
    set(definitions "")
    while(pairs)
        list(POP_FRONT pairs name value)
        string(APPEND declarations "extern const char ${name}[];\n")
        string(APPEND macros "#define ${name} (${space}::${name})\n")
        string(APPEND definitions "#undef ${name}\nconst char ${space}::${name}[] = R\"__tarsine(${value})__tarsine\";\n")
    endwhile()
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.h" CONTENT "${declarations}}\n${macros}")
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp" CONTENT "${definitions}")
endfunction()
