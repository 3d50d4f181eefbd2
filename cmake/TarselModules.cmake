# One static library per engine folder, made of every source in it, so a new
# file needs no CMake edit and a broken folder does not stop the others' tests.
#
# A module's face is the headers at the top of its folder: users see them, by
# their usual "engine/<folder>/X.h" names, through a folder of links in the
# build tree, and see nothing else of the source tree. The module's own
# sources also see its internal/ folder. So a module can include only what the
# modules it names (and theirs) export, and the build holds the arrow.
# WHOLE exports the folder with everything under it (the game, whose
# subfolders are all its face).
# EXCLUDE leaves out the sources whose path matches a pattern (a subfolder
# built as a module of its own).
function(tarsel_module target dir)
  cmake_parse_arguments(ARG "WHOLE" "EXCLUDE" "DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  set(face ${CMAKE_BINARY_DIR}/include/${target})
  set(inside ${CMAKE_BINARY_DIR}/include-internal/${target})
  file(REMOVE_RECURSE ${face} ${inside})
  get_filename_component(parent ${face}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(ARG_WHOLE)
    file(CREATE_LINK ${dir} ${face}/${rel} SYMBOLIC)
  else()
    file(MAKE_DIRECTORY ${face}/${rel})
    # Listed with CONFIGURE_DEPENDS so a new header is linked at the next build.
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    foreach(h ${headers})
      get_filename_component(name ${h} NAME)
      file(CREATE_LINK ${h} ${face}/${rel}/${name} SYMBOLIC)
    endforeach()
  endif()
  get_filename_component(parent ${inside}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${dir} ${inside}/${rel} SYMBOLIC)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PRIVATE ${inside} PUBLIC ${face})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${face})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test binary per folder of tests/, registered with CTest case by case.
function(tarsel_test_dir target dir)
  cmake_parse_arguments(ARG "" "EXCLUDE;ENVIRONMENT;LOCK" "DEPS" ${ARGN})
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
  # LOCK names a resource the tests hold one at a time (the display, for
  # tests that read back what a window shows).
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  # Parameters go unprinted in test names: a struct prints as its raw bytes,
  # pointers and padding included, which differ from run to run.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ${props})
endfunction()
