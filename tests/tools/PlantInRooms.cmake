# Copies the rooms fixture, a small project whose rooms include only rooms built
# before them and whose families of one level include each other one way only,
# plants one fault in the copy and runs the room order check on it, which must fail.
# Run with -DPYTHON, -DCHECK, -DFIXTURE, -DCOPY and -DPLANT, one of:
#   upward   the builder includes a widget family built after it
#   builder  the same from the builder's own folder, builder/
#   core     the plug-in core includes the interface library
#   angled   the same in angle brackets
#   gui      the plug-in core includes a JUCE GUI module
#   cycle    a button includes a dialog that includes the lists that include buttons
#   folder   a widget family the room table does not know
file(REMOVE_RECURSE "${COPY}")
file(COPY "${FIXTURE}/" DESTINATION "${COPY}")
set(_interface "${COPY}/jucebrevonilib/src")
if(PLANT STREQUAL "upward")
    file(APPEND "${_interface}/DeclarativeUI/Builder.cpp" "#include \"widgets/buttons/Button.h\"\n")
elseif(PLANT STREQUAL "builder")
    file(APPEND "${_interface}/DeclarativeUI/builder/UIBuilder.cpp" "#include \"widgets/buttons/Button.h\"\n")
elseif(PLANT STREQUAL "core")
    file(APPEND "${COPY}/plugincore/src/VST3/BaseProcessor.cpp" "#include \"DeclarativeUI/SmartBase.h\"\n")
elseif(PLANT STREQUAL "angled")
    file(APPEND "${COPY}/plugincore/src/VST3/BaseProcessor.cpp" "#include <DeclarativeUI/SmartBase.h>\n")
elseif(PLANT STREQUAL "gui")
    file(APPEND "${COPY}/plugincore/src/VST3/BaseProcessor.cpp" "#include <juce_gui_basics/juce_gui_basics.h>\n")
elseif(PLANT STREQUAL "cycle")
    file(APPEND "${_interface}/widgets/buttons/AskingButton.h" "#include \"dialogs/Popup.h\"\n")
elseif(PLANT STREQUAL "folder")
    file(WRITE "${_interface}/widgets/knobs/Knob.h" "#pragma once\n\n#include \"widgets/buttons/Button.h\"\n")
else()
    message(FATAL_ERROR "No such fault to plant: ${PLANT}")
endif()
execute_process(COMMAND "${PYTHON}" -B "${CHECK}" "${COPY}" RESULT_VARIABLE result)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "The room order check answered ${result} to a planted fault")
endif()
