# The card link's fuzz harnesses: layer 2 frame reception and layer 4
# reassembly, fed through the scripted byte line of the tests.
rz_add_fuzzer(NAME l2_receive_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/l2_receive_fuzz.cpp
          ${PROJECT_SOURCE_DIR}/tests/support/scripted_line.cpp
  LIBS rz_comms)
rz_add_fuzzer(NAME l4_reassembly_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/l4_reassembly_fuzz.cpp
          ${PROJECT_SOURCE_DIR}/tests/support/scripted_line.cpp
  LIBS rz_comms)
# The harnesses include "support/scripted_line.h".
foreach(fuzzer l2_receive_fuzz l4_reassembly_fuzz)
  if(TARGET ${fuzzer})
    target_include_directories(${fuzzer} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  endif()
endforeach()
