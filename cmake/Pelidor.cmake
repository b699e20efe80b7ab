# Build helpers shared by every folder.

function(pelidor_setup_sanitizers)
  if(PELIDOR_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  elseif(PELIDOR_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(NOT PELIDOR_SANITIZE STREQUAL "")
    message(FATAL_ERROR "PELIDOR_SANITIZE must be empty, 'address' or 'thread'")
  endif()
endfunction()

set(PELIDOR_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# pelidor_add_library(NAME [STATIC|SHARED] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [INCLUDE_DIRS ...])
# The parent of the library's folder is its public include directory, so that includes
# name the library: "base/CString.h", "Ambrel/DcmObject.h".
function(pelidor_add_library name)
  cmake_parse_arguments(ARG "STATIC;SHARED" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS;INCLUDE_DIRS" ${ARGN})
  set(kind SHARED)
  if(ARG_STATIC)
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${name} PUBLIC ${parent} ${ARG_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_options(${name} PRIVATE ${PELIDOR_WARNINGS})
endfunction()

# pelidor_add_test(NAME SOURCES ... DEPS ... [DATA_DIR dir])
# One GoogleTest program per library; CTest runs it as one test. Tests find their
# fixtures through PELIDOR_TEST_DATA and write scratch files below PELIDOR_TEST_TMP.
function(pelidor_add_test name)
  cmake_parse_arguments(ARG "" "DATA_DIR" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET pelidor_testkit)
    target_link_libraries(${name} PRIVATE pelidor_testkit)
  endif()
  target_compile_options(${name} PRIVATE ${PELIDOR_WARNINGS})
  if(NOT ARG_DATA_DIR)
    set(ARG_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data)
  endif()
  target_compile_definitions(${name} PRIVATE
    PELIDOR_TEST_DATA="${ARG_DATA_DIR}"
    PELIDOR_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
