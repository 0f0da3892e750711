# Run with `cmake -DSOURCE=... -DBINARY=... -DGENERATOR=... -DZYX_CMAKE_DIR=... -DPLANT=... -P`: one row
# of the layer check's tests. Configures the planted project, then builds its check of includes by path
# (a build-time check); prints what both said and, when both passed, "The plant passed the layer checks."
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
  -DZYX_CMAKE_DIR=${ZYX_CMAKE_DIR} -DPLANT=${PLANT}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(failed)
  message(FATAL_ERROR "The plant's configure failed.")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target zyx_layer_includes
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(failed)
  message(FATAL_ERROR "The plant's build failed.")
endif()
message("The plant passed the layer checks.")
