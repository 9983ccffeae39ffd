# The VST3 SDK subset that ships inside JUCE's module folder, compiled as one
# static library for the plug-in.
set(TARSINE_VST3_SDK_DIR "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")

set(_vst3 "${TARSINE_VST3_SDK_DIR}")
add_library(tarsine_vst3sdk STATIC
    ${_vst3}/base/source/baseiids.cpp
    ${_vst3}/base/source/fbuffer.cpp
    ${_vst3}/base/source/fdebug.cpp
    ${_vst3}/base/source/fobject.cpp
    ${_vst3}/base/source/fstreamer.cpp
    ${_vst3}/base/source/fstring.cpp
    ${_vst3}/base/source/updatehandler.cpp
    ${_vst3}/base/thread/source/flock.cpp
    ${_vst3}/pluginterfaces/base/conststringtable.cpp
    ${_vst3}/pluginterfaces/base/coreiids.cpp
    ${_vst3}/pluginterfaces/base/funknown.cpp
    ${_vst3}/pluginterfaces/base/ustring.cpp
    ${_vst3}/public.sdk/source/common/memorystream.cpp
    ${_vst3}/public.sdk/source/common/pluginview.cpp
    ${_vst3}/public.sdk/source/vst/vstbus.cpp
    ${_vst3}/public.sdk/source/vst/vstcomponent.cpp
    ${_vst3}/public.sdk/source/vst/vstcomponentbase.cpp
    ${_vst3}/public.sdk/source/vst/vsteditcontroller.cpp
    ${_vst3}/public.sdk/source/vst/vstinitiids.cpp
    ${_vst3}/public.sdk/source/vst/vstparameters.cpp
    ${_vst3}/public.sdk/source/vst/vstpresetfile.cpp)
target_include_directories(tarsine_vst3sdk SYSTEM PUBLIC "${_vst3}")
target_compile_definitions(tarsine_vst3sdk PUBLIC
    $<$<CONFIG:Debug>:DEVELOPMENT=1>
    $<$<NOT:$<CONFIG:Debug>>:RELEASE=1>)
target_compile_options(tarsine_vst3sdk PRIVATE -w)
set_target_properties(tarsine_vst3sdk PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
