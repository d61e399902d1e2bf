# The comms tests run the built coefficient generator.
if(TARGET comms_tests AND TARGET coefmill)
  target_compile_definitions(comms_tests PRIVATE RZ_COEFMILL="$<TARGET_FILE:coefmill>")
  add_dependencies(comms_tests coefmill)
endif()
