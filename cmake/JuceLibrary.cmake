# The JUCE modules are compiled once, into static position-independent libraries with
# hidden visibility: tarsine_juce_core holds the modules without a GUI, which the rooms
# that draw nothing link (the preset data, the plug-in core), and tarsine_juce adds
# the GUI modules on top of it. No module is compiled twice, and a program links
# each module once.
find_package(JUCE CONFIG REQUIRED)
find_package(ZLIB REQUIRED)

set(_core_modules juce_core juce_events juce_data_structures juce_audio_basics juce_audio_devices)
add_library(tarsine_juce_core STATIC)
list(TRANSFORM _core_modules PREPEND "juce::" OUTPUT_VARIABLE _core_module_targets)
target_link_libraries(tarsine_juce_core
    PRIVATE
        ${_core_module_targets}
    PUBLIC
        ZLIB::ZLIB
        ${CMAKE_DL_LIBS}
        pthread)

target_compile_definitions(tarsine_juce_core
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

# The GUI modules are compiled from their sources here: linking JUCE's module targets
# would compile the modules they depend on a second time.
set(_gui_modules juce_graphics juce_gui_basics juce_gui_extra juce_opengl)
add_library(tarsine_juce STATIC)
foreach(_module IN LISTS _gui_modules)
    target_sources(tarsine_juce PRIVATE "${JUCE_MODULES_DIR}/${_module}/${_module}.cpp")
    target_compile_definitions(tarsine_juce PUBLIC JUCE_MODULE_AVAILABLE_${_module}=1)
endforeach()
# In this order, the consumers see the include folders in the order they always did.
target_link_libraries(tarsine_juce
    PUBLIC
        tarsine_juce_core
    PRIVATE
        juce::pkgconfig_juce_graphics_LINUX_DEPS
        GL
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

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

# The rooms that draw nothing (TARSINE_DRAWS_NOTHING on their target) see a folder
# holding the modules they may use and no other, so that the compiler refuses a GUI
# module's header there; every other target sees the modules' own folder, which holds
# every module.
set(_core_modules_folder "${CMAKE_BINARY_DIR}/juce_core_modules")
file(REMOVE_RECURSE "${_core_modules_folder}")
file(MAKE_DIRECTORY "${_core_modules_folder}")
foreach(_module IN LISTS _core_modules)
    file(CREATE_LINK "${JUCE_MODULES_DIR}/${_module}" "${_core_modules_folder}/${_module}" SYMBOLIC)
endforeach()
target_include_directories(tarsine_juce_core SYSTEM INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:TARSINE_DRAWS_NOTHING>>,${_core_modules_folder},${JUCE_MODULES_DIR}>)

# Consumers see the modules' include folders and definitions without compiling
# the module sources again.
target_include_directories(tarsine_juce SYSTEM INTERFACE $<TARGET_PROPERTY:tarsine_juce,INCLUDE_DIRECTORIES>)
foreach(_target tarsine_juce_core tarsine_juce)
    target_compile_definitions(${_target} INTERFACE
        $<TARGET_PROPERTY:${_target},COMPILE_DEFINITIONS>)
    set_target_properties(${_target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endforeach()
