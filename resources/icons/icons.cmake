# Our icons: each row renders one SVG drawing of this folder to a named resource file (and its @2x
# twin) in one state colour.  Columns: resource name, drawing, width, height, colour ("-" keeps the
# drawing's own colours).  State colours: normal #c8c8c8, hover #ffffff, accent #49709C.
set(zyx_icons
  "settingsPanel/arrow-up|arrow-up.svg|8|8|#c8c8c8"
  "settingsPanel/arrow-up-hovered|arrow-up.svg|8|8|#ffffff"
  "settingsPanel/arrow-down|arrow-down.svg|8|8|#c8c8c8"
  "settingsPanel/arrow-down-hovered|arrow-down.svg|8|8|#ffffff"
  "comboBoxFocusBorder|focus-border.svg|8|8|#49709C"
  "cafDialog/progressbar|progress-strip.svg|1|23|-"
)

set(zyx_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(zyx_icon_files "")
set(zyx_icon_entries "")
foreach(row ${zyx_icons})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 drawing)
  list(GET fields 2 width)
  list(GET fields 3 height)
  list(GET fields 4 colour)
  set(colour_arg ${colour})
  if(colour STREQUAL "-")
    set(colour_arg "")
  endif()
  set(out ${zyx_icon_dir}/${name}.png)
  set(out2x ${zyx_icon_dir}/${name}@2x.png)
  add_custom_command(OUTPUT ${out} ${out2x}
    COMMAND ${CMAKE_COMMAND} -E env "${ZYX_TSAN_OPTIONS}" ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:iconrender> ${CMAKE_CURRENT_SOURCE_DIR}/icons/${drawing} ${out} ${width} ${height} ${colour_arg}
    DEPENDS iconrender ${CMAKE_CURRENT_SOURCE_DIR}/icons/${drawing}
    COMMENT "Rendering icon ${name}")
  list(APPEND zyx_icon_files ${out} ${out2x})
  list(APPEND zyx_icon_entries "${name}.png=${out}" "${name}@2x.png=${out2x}")
endforeach()
add_custom_target(zyx_icons DEPENDS ${zyx_icon_files})
zyx_add_generated_resources(icons /icons zyx_icons ${zyx_icon_entries})
