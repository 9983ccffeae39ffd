# Shared libraries export only their entry points: every static library they
# contain stays hidden, undefined symbols fail the link, and a version script
# lists what the loader may see.
function(tarsine_restrict_exports target)
    set(_script "${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.map")
    list(JOIN ARGN ";\n        " _symbols)
    file(WRITE "${_script}" "{\n    global:\n        ${_symbols};\n    local:\n        *;\n};\n")
    target_link_options(${target} PRIVATE
        -Wl,--exclude-libs,ALL
        -Wl,--version-script=${_script})
    if(NOT TARSINE_SANITIZE)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_script}")
endfunction()
