# Assembles the instrument's resources folder in the build tree: the committed
# content of resources/, the fonts that Debian packages provide (copied, never
# committed), the icon font built from its SVG icons and the bitmaps rendered from
# their SVG sources. The folder is TARSINE_RESOURCES_DIR; target tarsine_resources.
set(TARSINE_RESOURCES_DIR "${CMAKE_BINARY_DIR}/resources" CACHE INTERNAL "Assembled resources folder")

set(_content_dir "${CMAKE_SOURCE_DIR}/tools/content")
set(_outputs "")

# Content committed as it is used.
file(GLOB_RECURSE _committed CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/resources"
     "${CMAKE_SOURCE_DIR}/resources/*")
foreach(_file ${_committed})
    set(_output "${TARSINE_RESOURCES_DIR}/${_file}")
    add_custom_command(OUTPUT "${_output}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/resources/${_file}" "${_output}"
        DEPENDS "${CMAKE_SOURCE_DIR}/resources/${_file}"
        VERBATIM)
    list(APPEND _outputs "${_output}")
endforeach()

# A file of the system or of the sources, copied into the resources folder whenever it changed.
function(tarsine_copy_into_resources source output)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} not found: run tools/install-deps.sh")
    endif()
    set(_output "${TARSINE_RESOURCES_DIR}/${output}")
    add_custom_command(OUTPUT "${_output}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${_output}"
        DEPENDS "${source}"
        VERBATIM)
    set(_outputs ${_outputs} "${_output}" PARENT_SCOPE)
endfunction()

# Fonts of Debian packages (fonts-roboto-unhinted, fonts-font-awesome). The bold and
# italic Roboto Condensed files let styled copies of the menu font resolve.
function(tarsine_find_packaged_font file_name out_path)
    find_file(_font_${file_name} "${file_name}"
        PATHS /usr/share/fonts/truetype /usr/share/fonts-font-awesome
        PATH_SUFFIXES roboto/unhinted roboto/unhinted/RobotoTTF font-awesome fonts
        NO_DEFAULT_PATH NO_CACHE)
    if(NOT _font_${file_name})
        message(FATAL_ERROR "Font ${file_name} not found: run tools/install-deps.sh")
    endif()
    set(${out_path} "${_font_${file_name}}" PARENT_SCOPE)
endfunction()
foreach(_font RobotoCondensed-Regular.ttf RobotoCondensed-Bold.ttf RobotoCondensed-Italic.ttf
              RobotoCondensed-BoldItalic.ttf fontawesome-webfont.ttf)
    tarsine_find_packaged_font(${_font} _font_path)
    tarsine_copy_into_resources("${_font_path}" "fonts/${_font}")
endforeach()

# The licences a distributor ships with the bundle, Debian's copies: the project's own
# (which JUCE and the VST3 SDK are under too) with Debian's notice of the JUCE modules,
# and beside the fonts their packages' copyright files and the Apache licence the
# Roboto one refers to. resources/licences.tsv tells which file each font and picture is under.
tarsine_copy_into_resources("${CMAKE_SOURCE_DIR}/LICENSE" LICENSE)
tarsine_copy_into_resources(/usr/share/doc/juce-modules-source/copyright JUCE.copyright)
tarsine_copy_into_resources(/usr/share/doc/fonts-roboto-unhinted/copyright fonts/RobotoCondensed.copyright)
tarsine_copy_into_resources(/usr/share/common-licenses/Apache-2.0 fonts/Apache-2.0.txt)
tarsine_copy_into_resources(/usr/share/doc/fonts-font-awesome/copyright fonts/FontAwesome.copyright)

# The icon font. Debian's fontTools lives with the system interpreter, which another
# python3 on the PATH may not see.
find_program(TARSINE_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TARSINE_PYTHON3)
    find_program(TARSINE_PYTHON3 python3 REQUIRED)
endif()
execute_process(COMMAND "${TARSINE_PYTHON3}" -c "import fontTools"
    RESULT_VARIABLE _fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(_fonttools_missing)
    message(FATAL_ERROR "${TARSINE_PYTHON3} cannot import fontTools: run tools/install-deps.sh")
endif()
file(GLOB _icons CONFIGURE_DEPENDS "${_content_dir}/brevoni-icons/*.svg")
set(_brand_font "${TARSINE_RESOURCES_DIR}/fonts/Brevoni.ttf")
add_custom_command(OUTPUT "${_brand_font}"
    COMMAND "${TARSINE_PYTHON3}" "${_content_dir}/make_brevoni_font.py" "${_content_dir}/brevoni-icons" "${_brand_font}"
    DEPENDS "${_content_dir}/make_brevoni_font.py" ${_icons}
    COMMENT "Building the icon font Brevoni.ttf"
    VERBATIM)
list(APPEND _outputs "${_brand_font}")

# Bitmaps of a folder of SVG sources, each rendered at its SVG size into the named
# folder of the resources.
find_program(TARSINE_RSVG_CONVERT rsvg-convert REQUIRED)
function(tarsine_render_svgs source_folder bitmap_folder)
    file(GLOB _sources CONFIGURE_DEPENDS "${source_folder}/*.svg")
    set(_rendered)
    foreach(_source ${_sources})
        get_filename_component(_name "${_source}" NAME_WE)
        set(_output "${TARSINE_RESOURCES_DIR}/bitmap/${bitmap_folder}/${_name}.png")
        add_custom_command(OUTPUT "${_output}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${TARSINE_RESOURCES_DIR}/bitmap/${bitmap_folder}"
            COMMAND "${TARSINE_RSVG_CONVERT}" --format=png --output "${_output}" "${_source}"
            DEPENDS "${_source}"
            VERBATIM)
        list(APPEND _rendered "${_output}")
    endforeach()
    set(_outputs ${_outputs} ${_rendered} PARENT_SCOPE)
endfunction()

tarsine_render_svgs("${_content_dir}/predefined" predefined)
# The sound store's placeholder pictures: the pack picture of packs without one and
# the instruments' icons, named by their store ids.
tarsine_render_svgs("${_content_dir}/store" store)

# Image strips of the slider views, each frame numbered so that pictures of the
# panel tell the frames apart.
set(_strips_dir "${TARSINE_RESOURCES_DIR}/bitmap/sliders")
set(_strips "${_strips_dir}/knob_6464.png" "${_strips_dir}/knob_hover_6464.png" "${_strips_dir}/marker_1010.png"
            "${_strips_dir}/digits11.png")
add_custom_command(OUTPUT ${_strips}
    COMMAND "${TARSINE_PYTHON3}" "${_content_dir}/make_slider_strips.py" "${_strips_dir}"
    DEPENDS "${_content_dir}/make_slider_strips.py"
    COMMENT "Drawing the slider image strips"
    VERBATIM)
list(APPEND _outputs ${_strips})

# The small widgets' test pictures: matrix cells, assigned-button pictures and two
# knob strips of different frame widths.
set(_small_dir "${TARSINE_RESOURCES_DIR}/bitmap/small")
set(_small_pictures "${_small_dir}/cellOn.png" "${_small_dir}/cellOff.png" "${_small_dir}/assignedOn.png"
                    "${_small_dir}/assignedOff.png" "${_small_dir}/knob_small_88.png" "${_small_dir}/knob_large_88.png")
add_custom_command(OUTPUT ${_small_pictures}
    COMMAND "${TARSINE_PYTHON3}" "${_content_dir}/make_small_widget_pictures.py" "${_small_dir}"
    DEPENDS "${_content_dir}/make_small_widget_pictures.py" "${_content_dir}/make_slider_strips.py"
    COMMENT "Drawing the small widgets' pictures"
    VERBATIM)
list(APPEND _outputs ${_small_pictures})

# The joystick pads' strips, drawn from the pad's SVG shape: 25 frames for the panel
# and 9 for the tests.
set(_joystick_dir "${TARSINE_RESOURCES_DIR}/bitmap/joystick")
set(_joystick_strips "${_joystick_dir}/pad_2525.png" "${_joystick_dir}/pad_99.png")
add_custom_command(OUTPUT ${_joystick_strips}
    COMMAND "${TARSINE_PYTHON3}" "${_content_dir}/make_joystick_strips.py" "${_joystick_dir}"
    DEPENDS "${_content_dir}/make_joystick_strips.py" "${_content_dir}/joystick/pad.svg"
    COMMENT "Drawing the joystick strips"
    VERBATIM)
list(APPEND _outputs ${_joystick_strips})

# The keyboards' pictures, drawn from the two key shapes: a folder of key pictures for
# five octaves from note 36, and the four pictures of the drawn keyboard.
set(_keyboard_dir "${TARSINE_RESOURCES_DIR}/bitmap/keyboard")
file(GLOB _key_shapes CONFIGURE_DEPENDS "${_content_dir}/keyboard/*.svg")
add_custom_command(OUTPUT "${_keyboard_dir}/keys/info.txt"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${_keyboard_dir}/keys"
    COMMAND "${TARSINE_PYTHON3}" "${_content_dir}/make_keyboard_pictures.py" keys "${_keyboard_dir}/keys" 36 61
    DEPENDS "${_content_dir}/make_keyboard_pictures.py" ${_key_shapes}
    COMMENT "Drawing the picture keyboard's keys"
    VERBATIM)
set(_soft_keys "")
foreach(_picture white_released white_pressed black_released black_pressed)
    list(APPEND _soft_keys "${_keyboard_dir}/soft/${_picture}.png")
endforeach()
add_custom_command(OUTPUT ${_soft_keys}
    COMMAND "${TARSINE_PYTHON3}" "${_content_dir}/make_keyboard_pictures.py" soft "${_keyboard_dir}/soft"
    DEPENDS "${_content_dir}/make_keyboard_pictures.py" ${_key_shapes}
    COMMENT "Drawing the drawn keyboard's pictures"
    VERBATIM)
list(APPEND _outputs "${_keyboard_dir}/keys/info.txt" ${_soft_keys})

# The panel's own pictures, drawn from their SVG sources once for every size of the
# panel: the knob caps and the value displays' digit strip.
set(_panel_dir "${TARSINE_RESOURCES_DIR}/bitmap/panel")
file(GLOB _panel_sources CONFIGURE_DEPENDS "${_content_dir}/panel/*.svg")
set(_panel_pictures "")
foreach(_size 75 100 125 150 175 200)
    list(APPEND _panel_pictures "${_panel_dir}/${_size}%/knob_cap.png" "${_panel_dir}/${_size}%/knob_cap_hover.png")
    foreach(_frame RANGE 11)
        list(APPEND _panel_pictures "${_panel_dir}/${_size}%/digits${_frame}.png")
    endforeach()
endforeach()
add_custom_command(OUTPUT ${_panel_pictures}
    COMMAND "${TARSINE_PYTHON3}" "${_content_dir}/make_panel_artwork.py" "${_panel_dir}"
    DEPENDS "${_content_dir}/make_panel_artwork.py" ${_panel_sources}
    COMMENT "Drawing the panel's pictures at every size"
    VERBATIM)
list(APPEND _outputs ${_panel_pictures})

add_custom_target(tarsine_resources ALL DEPENDS ${_outputs})

# Installed inside the plug-in bundle (tarsine/CMakeLists.txt).
