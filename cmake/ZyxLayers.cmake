# The application's layers (ZYX_LAYERS, from the bottom) stand each on those below it alone: a layer that
# links one above it, however indirectly, would see its headers again and hide an include the wrong way.
# Run once every target exists.
function(zyx_check_layers)
  set(above ${ZYX_LAYERS})
  foreach(layer ${ZYX_LAYERS})
    list(POP_FRONT above)
    foreach(higher ${above})
      zyx_compiles_against(reaches ${layer} ${higher})
      if(reaches)
        message(FATAL_ERROR "The layer ${layer} links ${higher}, a layer above it (see ZYX_LAYERS).")
      endif()
    endforeach()
  endforeach()
endfunction()
