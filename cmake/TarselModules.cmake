# One static library per engine folder, made of every source in it, so a new
# file needs no CMake edit and a broken folder does not stop the others' tests.
function(tarsel_module target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test binary per folder of tests/, registered with CTest case by case.
function(tarsel_test_dir target dir)
  cmake_parse_arguments(ARG "" "EXCLUDE;ENVIRONMENT" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    TARSEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TARSEL_RESOURCE_DIR="${TARSEL_RESOURCE_DIR}"
    TARSEL_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TARSEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # ENVIRONMENT takes one variable here (discovery splits lists); a second
  # comes as a modification, "NAME=set:value".
  set(props ENVIRONMENT "TARSEL_RESOURCE_DIR=${TARSEL_RESOURCE_DIR}")
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT_MODIFICATION "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
