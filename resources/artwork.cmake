# Artwork rendered at build time by tools/artwork (zyxartwork) and compiled into the shared library
# under ":/icons/". Each helper adds one PNG; zyx_write_icons_qrc() lists them all.
set(ZYX_ARTWORK_SOURCE ${CMAKE_CURRENT_LIST_DIR}/artwork)
set(ZYX_ARTWORK_OUT ${CMAKE_CURRENT_BINARY_DIR}/icons)
set_property(GLOBAL PROPERTY ZYX_ARTWORK_OUT_DIR ${ZYX_ARTWORK_OUT})
set_property(GLOBAL PROPERTY ZYX_ICON_ENTRIES "")

function(zyx_artwork_png alias)
  set(out ${ZYX_ARTWORK_OUT}/${alias})
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E env "${ZYX_TSAN_OPTIONS}" "${ZYX_LSAN_OPTIONS}" $<TARGET_FILE:zyxartwork> ${ARGN} ${out}
    DEPENDS zyxartwork ${ZYX_ARTWORK_DEPENDS}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY ZYX_ICON_ENTRIES "${alias}|${out}")
endfunction()

# One drawing at one size in one colour: zyx_svg(alias drawing.svg W H COLOUR)
function(zyx_svg alias svg w h colour)
  set(ZYX_ARTWORK_DEPENDS ${ZYX_ARTWORK_SOURCE}/${svg})
  # The output path is appended last by zyx_artwork_png, so the tool takes it as its final argument.
  zyx_artwork_png(${alias} svg ${ZYX_ARTWORK_SOURCE}/${svg} ${w} ${h} ${colour})
endfunction()

# A line icon with its state variants at 1x and 2x, as look.md asks:
# zyx_icon(dir/name drawing.svg SIZE [STATES hover active disabled focus])
function(zyx_icon name svg size)
  cmake_parse_arguments(I "" "" "STATES" ${ARGN})
  set(colour_normal "#c8c8c8")
  set(colour_hover "#ffffff")
  set(colour_focus "#ffffff")
  set(colour_active "#88acd5")
  set(colour_disabled "#747474")
  math(EXPR size2 "${size} * 2")
  zyx_svg(${name}.png ${svg} ${size} ${size} ${colour_normal})
  zyx_svg(${name}@2x.png ${svg} ${size2} ${size2} ${colour_normal})
  foreach(state ${I_STATES})
    zyx_svg(${name}-${state}.png ${svg} ${size} ${size} ${colour_${state}})
    zyx_svg(${name}-${state}@2x.png ${svg} ${size2} ${size2} ${colour_${state}})
  endforeach()
endfunction()

# One piece of a drop shadow: zyx_shadow_piece(alias W H SIDE DEPTH ALPHA)
function(zyx_shadow_piece alias w h side depth alpha)
  zyx_artwork_png(${alias} shadow-piece ${w} ${h} ${side} ${depth} ${alpha})
endfunction()

# Compiles generated files into the target under ":/<prefix>/"; each entry is "alias|path". The
# target is built after the files exist.
function(zyx_add_qrc target prefix entries)
  set(files "")
  set(body "")
  foreach(entry ${entries})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 alias)
    list(GET parts 1 path)
    list(APPEND files ${path})
    string(APPEND body "    <file alias=\"${alias}\">${path}</file>\n")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${prefix}.qrc.in
    "<RCC>\n  <qresource prefix=\"/${prefix}\">\n${body}  </qresource>\n</RCC>\n")
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/${prefix}.qrc.in ${CMAKE_CURRENT_BINARY_DIR}/${prefix}.qrc COPYONLY)
  add_custom_target(zyx_${prefix} DEPENDS ${files})
  add_dependencies(${target} zyx_${prefix})
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${prefix}.qrc)
endfunction()

function(zyx_write_icons_qrc target)
  get_property(entries GLOBAL PROPERTY ZYX_ICON_ENTRIES)
  zyx_add_qrc(${target} icons "${entries}")
endfunction()
