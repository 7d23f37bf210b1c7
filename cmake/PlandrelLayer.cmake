# One static library per layer, its sources named room by room: each room
# (a folder under src/<layer>/) has a CMakeLists.txt that adds its files with
# target_sources(plandrel_<layer> ...). A layer with no rooms yet is an
# interface library, so the layers above can already link it.
# plandrel_layer(NAME layer [ROOMS folders...] [DEPS libs...] [PKG pkg-config-modules...])
function(plandrel_layer)
  cmake_parse_arguments(L "" "NAME" "ROOMS;DEPS;PKG" ${ARGN})
  set(_target plandrel_${L_NAME})
  if(L_ROOMS)
    add_library(${_target} STATIC)
    target_include_directories(${_target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${_target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    set(_vis PUBLIC)
    foreach(_room ${L_ROOMS})
      add_subdirectory(${_room})
    endforeach()
  else()
    add_library(${_target} INTERFACE)
    target_include_directories(${_target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    set(_vis INTERFACE)
  endif()
  if(L_DEPS)
    target_link_libraries(${_target} ${_vis} ${L_DEPS})
  endif()
  foreach(_pkg ${L_PKG})
    string(MAKE_C_IDENTIFIER ${_pkg} _id)
    pkg_check_modules(PKG_${_id} REQUIRED IMPORTED_TARGET ${_pkg})
    target_link_libraries(${_target} ${_vis} PkgConfig::PKG_${_id})
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest under one label
# (unit, scene, render, net, e2e).
# plandrel_test(NAME name LABEL label SOURCES files... LIBS libs...)
function(plandrel_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # Above the engine, sprite sheets are read as the game reads them.
  foreach(_lib plandrel_platform plandrel_frame plandrel_progress plandrel_play plandrel_menus plandrel_editor plandrel_app
               play_test_support)
    if(_lib IN_LIST T_LIBS)
      target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fakes/InstallReaders.cpp)
      break()
    endif()
  endforeach()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
    ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${T_NAME} PRIVATE
    PLANDREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PLANDREL_BUNDLE_DIR="${PLANDREL_BUNDLE_DIR}"
    PLANDREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen")
endfunction()

# A Python unittest module registered with CTest under one label, run from
# DIR (a folder of the calling one; the calling one itself by default) with
# the build's folders in its environment; ENV adds VAR=value pairs. The
# system's Python runs it unless PYTHON names another.
# plandrel_python_test(NAME name MODULE module LABEL label [DIR folder] [TIMEOUT seconds] [PYTHON python]
#                      [ENV pairs...])
function(plandrel_python_test)
  cmake_parse_arguments(T "" "NAME;MODULE;LABEL;DIR;TIMEOUT;PYTHON" "ENV" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(T_DIR)
    set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_PYTHON)
    set(T_PYTHON /usr/bin/python3)
  endif()
  set(_env "PLANDREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "PLANDREL_BINARY_DIR=${PROJECT_BINARY_DIR}"
           "PLANDREL_BUNDLE_DIR=${PLANDREL_BUNDLE_DIR}" "PYTHONDONTWRITEBYTECODE=1" ${T_ENV})
  add_test(NAME ${T_NAME} COMMAND ${T_PYTHON} -m unittest -v ${T_MODULE} WORKING_DIRECTORY ${_dir})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${_env}")
endfunction()
