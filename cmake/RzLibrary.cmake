# rz_add_library: the one way a folder of src/ becomes a static library.
#
# It refuses to link Qt Gui or Widgets into any library but the three that
# bind windows (rz_ui, rz_editors, rz_shell), directly or through another
# rz_ library, so that GUI code cannot creep into the core by accident.

set(RZ_GUI_LIBRARIES rz_ui rz_editors rz_shell)

function(_rz_is_gui_dependency dep result)
  set(${result} FALSE PARENT_SCOPE)
  if(dep MATCHES "^Qt[0-9]*::(Gui|Widgets|UiTools|PrintSupport|Charts|OpenGL)")
    set(${result} TRUE PARENT_SCOPE)
  elseif(TARGET ${dep})
    get_target_property(uses_gui ${dep} RZ_USES_GUI)
    if(uses_gui)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(rz_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(uses_gui FALSE)
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    _rz_is_gui_dependency(${dep} is_gui)
    if(is_gui)
      set(uses_gui TRUE)
    endif()
  endforeach()
  if(uses_gui AND NOT name IN_LIST RZ_GUI_LIBRARIES)
    message(FATAL_ERROR "${name} may not link Qt Gui or Widgets; only ${RZ_GUI_LIBRARIES} bind windows")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES RZ_USES_GUI ${uses_gui} POSITION_INDEPENDENT_CODE ON)
endfunction()

# rz_add_test: one GoogleTest program per library, labelled unit, integration or gui.
function(rz_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} rz_test_support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT TZ=UTC
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()
