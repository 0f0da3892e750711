# The application's layers (ZYX_LAYERS, from the bottom) stand each on those below it alone. What judges
# that is what the compiler read: once a layer's objects are built, no file they depend on (the compiler's
# own dependency output, by real paths) may lie in a folder of a layer above, whatever brought it in (an
# include folder, a compile option, a path, a link in the layer's folder); a file read the wrong way fails
# the build, naming the object, the file and both layers (cmake/check-layer-reads.sh). A header no source
# of its own layer includes is compiled in the layer's own context, so that it is judged too. All of it is
# the target zyx_layer_headers, part of every build, and each layer's check is part of building anything
# that uses the layer: a test or the program alone (`ninja ZyxOrthix2`) checks every layer it links. What the dependency output cannot show is refused at
# configure time, naming it: a link to a layer above, however indirect (it would hand the layer that
# layer's headers and objects), and a precompiled header reused from a layer above (a compiler that reads
# one lists none of its files). Run zyx_check_layers and zyx_check_layer_headers once every target exists;
# the check of what was read needs a Ninja generator, whose record of it the check reads.

set(ZYX_LAYER_READS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check-layer-reads.sh)

# The targets a link item names, in `out`: the item itself, or every name inside a generator expression,
# whatever it wraps it in ($<LINK_ONLY:...>, a configuration's condition): a link in any configuration,
# or one that brings no headers, is still a link.
function(zyx_linked_targets out item)
  set(found "")
  if(item MATCHES "\\$<")
    string(REGEX REPLACE "\\$<[A-Za-z_]*:?" ";" names "${item}")
    string(REGEX REPLACE "[>,]" ";" names "${names}")
    foreach(name ${names})
      string(REGEX REPLACE "^:+" "" name "${name}")
      if(name AND TARGET ${name})
        list(APPEND found ${name})
      endif()
    endforeach()
  elseif(TARGET ${item})
    list(APPEND found ${item})
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The links of one target as written (private, public and interface ones), in `out`.
function(zyx_link_items out target)
  set(items "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND items ${value})
    endif()
  endforeach()
  # A link made in another folder is marked by ::@ entries around it, which name no library.
  list(FILTER items EXCLUDE REGEX "^::@")
  list(REMOVE_DUPLICATES items)
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# Every library `target` links, however indirectly, in `out`; the libraries in `stops` are listed when
# reached but their own links are not followed.
function(zyx_links_of out target stops)
  set(pending ${target})
  set(reached "")
  while(pending)
    list(POP_FRONT pending from)
    zyx_link_items(items ${from})
    foreach(item ${items})
      zyx_linked_targets(targets "${item}")
      foreach(linked ${targets})
        if(NOT linked IN_LIST reached AND NOT linked STREQUAL target)
          list(APPEND reached ${linked})
          if(NOT linked IN_LIST stops)
            list(APPEND pending ${linked})
          endif()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# A layer's files by their full paths, in `out` (those given where the layer is made stand relative to
# its folder).
function(zyx_layer_sources out layer)
  get_target_property(sources ${layer} SOURCES)
  get_target_property(folder ${layer} SOURCE_DIR)
  set(full "")
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
    list(APPEND full ${source})
  endforeach()
  set(${out} ${full} PARENT_SCOPE)
endfunction()

# A layer's own files by their full paths, in `out`: none the build makes.
function(zyx_layer_own_sources out layer)
  zyx_layer_sources(all ${layer})
  set(sources "")
  foreach(source ${all})
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${source}" NORMALIZE generated)
    if(NOT generated)
      list(APPEND sources ${source})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The source-tree folders of a layer's files, in `out`: the folders the layout gives it.
function(zyx_layer_folders out layer)
  zyx_layer_own_sources(sources ${layer})
  set(folders "")
  foreach(source ${sources})
    cmake_path(GET source PARENT_PATH folder)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(zyx_check_layers)
  set(problems "")
  set(above ${ZYX_LAYERS})
  foreach(layer ${ZYX_LAYERS})
    list(POP_FRONT above)
    # The libraries the layer links through libraries that are no layer (each layer is checked on its
    # own), and among their links any that names a layer above: that link is the one to mend. A layer that
    # reuses the precompiled header of one above reads it with no file of it listed.
    zyx_links_of(reached ${layer} "${ZYX_LAYERS}")
    set(givers ${reached})
    list(REMOVE_ITEM givers ${ZYX_LAYERS})
    foreach(from ${layer} ${givers})
      # A static library's private link stands in its interface again, as $<LINK_ONLY:...>: one message.
      set(named "")
      zyx_link_items(items ${from})
      foreach(item ${items})
        zyx_linked_targets(targets "${item}")
        foreach(target ${targets})
          if(target IN_LIST above AND NOT target IN_LIST named)
            list(APPEND named ${target})
            list(APPEND problems "The layer ${layer} links ${target}, a layer above it: the link ${from} -> ${item}.")
          endif()
        endforeach()
      endforeach()
    endforeach()
    get_target_property(reused ${layer} PRECOMPILE_HEADERS_REUSE_FROM)
    if(reused AND reused IN_LIST above)
      list(APPEND problems "The layer ${layer} reuses the precompiled headers of ${reused}, a layer above it.")
    endif()
  endforeach()
  if(problems)
    list(JOIN problems "\n" message)
    message(FATAL_ERROR "${message}\nEach layer may use only the layers below it (see ZYX_LAYERS).")
  endif()
endfunction()

# The folders of every layer, from the bottom up, for the check of what was read: the source folders of
# its files and the build's folders of its own (its objects and precompiled header, what AUTOMOC and AUTOUIC
# make for it), one line "layer<TAB>folder" each, in `file`.
function(zyx_write_layer_folders file)
  set(lines "")
  foreach(layer ${ZYX_LAYERS})
    zyx_layer_folders(folders ${layer})
    get_target_property(binary_dir ${layer} BINARY_DIR)
    list(APPEND folders ${binary_dir}/CMakeFiles/${layer}.dir ${binary_dir}/${layer}_autogen)
    foreach(folder ${folders})
      string(APPEND lines "${layer}\t${folder}\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${lines}")
endfunction()

# Every header of the layers compiled in its layer's context (its include folders, definitions and
# options, and those of the libraries it links, but none of a layer above): a header no source of its
# layer includes is read then, and judged with the layer's objects. One source per layer that includes all
# its headers (<layer>_headers): a handful of compiles. They take the layers' context from their
# properties and link nothing of ours. Then, for each layer, the check of what its objects and these read
# (<layer>-reads.checked), all under zyx_layer_headers.
function(zyx_check_layer_headers)
  if(NOT CMAKE_GENERATOR MATCHES "^Ninja")
    message(FATAL_ERROR "The layer check reads Ninja's record of what the compiler read: configure with -G Ninja.")
  endif()
  set(folders ${CMAKE_BINARY_DIR}/layer-check/layers.txt)
  zyx_write_layer_folders(${folders})
  set(stamps "")
  foreach(layer ${ZYX_LAYERS})
    set(objects "$<TARGET_OBJECTS:${layer}>")
    zyx_layer_sources(sources ${layer})
    set(includes "")
    foreach(header ${sources})
      if(header MATCHES "\\.(h|hpp|hxx)$")
        string(APPEND includes "#include \"${header}\"\n")
      endif()
    endforeach()
    if(includes)
      set(unit ${CMAKE_BINARY_DIR}/layer-headers/${layer}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "// The headers of ${layer}, in its own context.\n${includes}")
      add_library(${layer}_headers OBJECT EXCLUDE_FROM_ALL ${unit})
      foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
        set_property(TARGET ${layer}_headers PROPERTY ${property} "$<TARGET_PROPERTY:${layer},${property}>")
      endforeach()
      # The outside libraries the layer uses, which build nothing: their folders are the system's, whose
      # headers' own warnings are not ours.
      zyx_links_of(links ${layer} "")
      foreach(library ${links})
        get_target_property(imported ${library} IMPORTED)
        if(imported)
          target_link_libraries(${layer}_headers PRIVATE ${library})
        endif()
      endforeach()
      set_target_properties(${layer}_headers PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
      list(APPEND objects "$<TARGET_OBJECTS:${layer}_headers>")
    endif()
    # The objects by configuration, for a build of several.
    set(list ${CMAKE_BINARY_DIR}/layer-check/${layer}-$<CONFIG>.objects)
    file(GENERATE OUTPUT ${list} CONTENT "$<JOIN:${objects},\n>\n")
    set(stamp ${CMAKE_BINARY_DIR}/layer-check/${layer}-$<CONFIG>-reads.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND bash ${ZYX_LAYER_READS_SCRIPT} ${CMAKE_MAKE_PROGRAM} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
        ${layer} ${list} ${folders} ${stamp}
      DEPENDS ${objects} ${folders} ${ZYX_LAYER_READS_SCRIPT}
      COMMENT "Checking what the compiler read for the layer ${layer}" VERBATIM)
    add_custom_target(zyx_layer_reads_${layer} DEPENDS ${stamp})
    list(APPEND stamps zyx_layer_reads_${layer})
  endforeach()
  add_custom_target(zyx_layer_headers ALL)
  add_dependencies(zyx_layer_headers ${stamps})
  zyx_require_layer_reads()
endfunction()

# Every target of the build made in `folder` and the folders below it, in `out`.
function(zyx_targets_below out folder)
  get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
  get_directory_property(folders DIRECTORY ${folder} SUBDIRECTORIES)
  foreach(below ${folders})
    zyx_targets_below(more ${below})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Each target that links a layer, however indirectly, is built after that layer's check: a wrong-way
# include fails whatever target is built, not only the whole build. A layer's own check waits for its
# objects, so a layer waits only for the checks of the layers below it.
function(zyx_require_layer_reads)
  zyx_targets_below(targets ${CMAKE_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY" OR target MATCHES "_headers$")
      continue()
    endif()
    zyx_links_of(reached ${target} "")
    foreach(layer ${ZYX_LAYERS})
      if(layer IN_LIST reached)
        add_dependencies(${target} zyx_layer_reads_${layer})
      endif()
    endforeach()
  endforeach()
endfunction()
