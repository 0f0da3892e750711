# Run with `cmake -DSOURCE=... -DBINARY=... -DGENERATOR=... -DZYX_CMAKE_DIR=... -DPLANT=... -DCONFIG=...
# -DTARGET=... -P`: one row of the layer check's tests. Copies the planted project (a plant may add links to
# its folders), configures it in the configuration CONFIG, then builds TARGET (the layer checks, or one
# program alone); prints what both said and, when both passed, "The plant passed the layer checks."
file(REMOVE_RECURSE ${BINARY})
file(COPY ${SOURCE}/ DESTINATION ${BINARY}/source)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${BINARY}/source -B ${BINARY}/build -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=${CONFIG} -DZYX_CMAKE_DIR=${ZYX_CMAKE_DIR} -DPLANT=${PLANT}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(failed)
  message(FATAL_ERROR "The plant's configure failed.")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}/build --target ${TARGET}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(failed)
  message(FATAL_ERROR "The plant's build failed.")
endif()
message("The plant passed the layer checks.")
