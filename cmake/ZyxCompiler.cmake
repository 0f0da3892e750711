# Warnings on everywhere; sanitizers on request.
add_compile_options(-Wall -Wextra)
if(ZYX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZYX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# ccache declines every compile that includes a precompiled header unless told that the header's macros
# and the time macros may be taken as they stand (the header is made from Qt's own headers, which use
# neither), and that a header just written may be trusted by its contents rather than its age: the
# application's layers and the test programs built on them all include one, and without these settings
# every fresh build compiled them all again.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()
# The resource compiler's default format records each file's modification time, and the icons, catalogues
# and calibration data are made anew by every build: the generated sources then differ each time and the
# cache never answers for them. Nothing reads a resource's time; the first format leaves it out.
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
# lld links in a fraction of the default linker's time, the many test programs most of all.
find_program(ZYX_LLD ld.lld)
if(ZYX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Run paths. CMake links a binary it will install with its build tree's run path padded by empty entries
# (a trailing ':', or ':::::::' where there is none), to rewrite it in place on install; the loader reads
# an empty entry as the current folder, so that a library of a linked name placed in whatever folder the
# program starts in would be loaded. A binary given an install run path (INSTALL_RPATH, where it is
# installed) is therefore linked with it instead (nothing to rewrite: no padding), and where that does
# not reach the build's own shared libraries from the binary's build folder, the folder they lie in is
# added relative to the binary's own ($ORIGIN): the installed program carries the run path its build tree
# tested. Other binaries keep CMake's build run path (absolute, unpadded: they are not installed, and
# tests copy some of them elsewhere); one installed without an install run path would be padded again,
# which the runPaths tests name (tools/runPaths).
function(zyx_set_run_paths)
  set(folders ${CMAKE_SOURCE_DIR})
  set(targets "")
  while(folders)
    list(POP_FRONT folders folder)
    get_directory_property(more DIRECTORY ${folder} SUBDIRECTORIES)
    list(APPEND folders ${more})
    get_directory_property(more DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
    list(APPEND targets ${more})
  endwhile()
  foreach(target ${targets})
    get_target_property(paths ${target} INSTALL_RPATH)
    get_target_property(type ${target} TYPE)
    if(NOT paths)
      continue()
    elseif(type STREQUAL "EXECUTABLE")
      get_target_property(from ${target} RUNTIME_OUTPUT_DIRECTORY)
    elseif(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
      get_target_property(from ${target} LIBRARY_OUTPUT_DIRECTORY)
    else()
      continue()
    endif()
    if(NOT from)
      get_target_property(from ${target} BINARY_DIR)
    endif()
    # The folders of the build's own shared libraries it links, however indirectly (zyx_links_of:
    # cmake/ZyxLayers.cmake, there once this runs).
    zyx_links_of(links ${target} "")
    foreach(library ${links})
      get_target_property(library_type ${library} TYPE)
      get_target_property(imported ${library} IMPORTED)
      if(imported OR NOT library_type STREQUAL "SHARED_LIBRARY")
        continue()
      endif()
      get_target_property(folder ${library} LIBRARY_OUTPUT_DIRECTORY)
      file(RELATIVE_PATH relative ${from} ${folder})
      if(relative)
        set(path "$ORIGIN/${relative}")
      else()
        set(path "$ORIGIN")
      endif()
      if(NOT path IN_LIST paths)
        list(APPEND paths ${path})
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${paths}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zyx_set_run_paths)
