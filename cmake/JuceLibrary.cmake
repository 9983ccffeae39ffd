# The JUCE modules are compiled once, into one static position-independent
# library with hidden visibility, that every target links.
find_package(JUCE CONFIG REQUIRED)
find_package(ZLIB REQUIRED)

add_library(tarsine_juce STATIC)
target_link_libraries(tarsine_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_opengl
        juce::juce_audio_basics
        juce::juce_audio_devices
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        ZLIB::ZLIB
        ${CMAKE_DL_LIBS}
        pthread)

target_compile_definitions(tarsine_juce
    PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_STANDALONE_APPLICATION=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_DARK_SPLASH_SCREEN=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0
        JUCE_ALSA=1
        JUCE_JACK=0
        $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
        $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)

# The embedded web browser is compiled into the modules and into the sources that
# use it, which add TARSINE_WEB_BROWSER_OPTIONS to their own options; every other
# source sees the modules without it (the setting only declares the browser's class),
# so that the browser costs no rebuild of the rest. The modules are compiled against
# the browser toolkit's headers but do not link its libraries: JUCE loads them at run
# time, and the plug-in must still load on a machine without them.
set(TARSINE_WEB_BROWSER_OPTIONS -UJUCE_WEB_BROWSER -DJUCE_WEB_BROWSER=1)
get_target_property(_browser_includes juce::pkgconfig_JUCE_BROWSER_LINUX_DEPS INTERFACE_INCLUDE_DIRECTORIES)
set(_browser_module_options ${TARSINE_WEB_BROWSER_OPTIONS})
foreach(_folder IN LISTS _browser_includes)
    list(APPEND _browser_module_options "SHELL:-isystem ${_folder}")
endforeach()
target_compile_options(tarsine_juce PRIVATE ${_browser_module_options})

# Consumers see the modules' include folders and definitions without compiling
# the module sources again.
target_include_directories(tarsine_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:tarsine_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tarsine_juce INTERFACE
    $<TARGET_PROPERTY:tarsine_juce,COMPILE_DEFINITIONS>)
set_target_properties(tarsine_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
