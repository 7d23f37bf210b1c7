# One static library per layer, from every .cpp under src/<layer>/.
# plandrel_layer(NAME layer [DEPS libs...] [PKG pkg-config-modules...] [EXCLUDE subfolders...])
function(plandrel_layer)
  cmake_parse_arguments(L "" "NAME" "DEPS;PKG;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_dir ${L_EXCLUDE})
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/")
  endforeach()
  set(_target plandrel_${L_NAME})
  if(_srcs)
    add_library(${_target} STATIC ${_srcs})
    target_include_directories(${_target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${_target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    set(_vis PUBLIC)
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
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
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
