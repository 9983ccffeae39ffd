# Fails when PROGRAM (the plug-in core's test binary) needs a library of the display
# or defines code of a JUCE GUI module or of the interface library: the core must
# stay testable headless, as the engine is.
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE _headers RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" _needed "${_headers}")
foreach(_entry IN LISTS _needed)
    if(_entry MATCHES "lib(X|xcb|GL|EGL|freetype|png|jpeg)")
        message(FATAL_ERROR "${PROGRAM} needs a library of the display: ${_entry}")
    endif()
endforeach()

execute_process(COMMAND "${NM}" -C --defined-only "${PROGRAM}" OUTPUT_VARIABLE _symbols RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${PROGRAM}")
endif()
string(REGEX MATCH "[^\n]* [TD] (juce::(Component|Graphics|Desktop|ComponentPeer|Image|Font|LookAndFeel|OpenGLContext)::|Brevoni::JuceBrevoniLib::(DeclarativeUI|PlaylistController)|Brevoni::WrapperLib::(BaseController|VozedBaseView)::)[^\n]*" _found "${_symbols}")
if(_found)
    message(FATAL_ERROR "${PROGRAM} holds interface code: ${_found}")
endif()
message(STATUS "${PROGRAM} needs no display and holds no interface code")
