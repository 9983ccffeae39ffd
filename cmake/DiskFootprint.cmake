# A sanitized debug build with full static archives and plain debug sections
# takes well over 10 GB; thin archives (which only name their objects) and
# compressed debug sections keep it to a fraction. Stack traces read the
# compressed sections as they are.
foreach(_tarsine_language C CXX)
    set(CMAKE_${_tarsine_language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${_tarsine_language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
add_compile_options(-gz)
add_link_options(-Wl,--compress-debug-sections=zlib)
