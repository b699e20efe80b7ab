# Build helpers shared by every folder.

# Every library and test program compiles in unity batches: the headers of a batch are parsed
# once, and the inline functions its sources share are compiled once. 8 keeps the rebuild after
# an edit small; CI's cold build takes 16 (scripts/test), which cost it a tenth less processor
# time. 0 puts a whole target in one batch, which shows every name two of its sources would
# clash on.
option(PELIDOR_UNITY_BUILD "Compile libraries and test programs in unity batches" ON)
set(PELIDOR_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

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

# mold, else lld: linking is a large part of an incremental build.
function(pelidor_setup_linker)
  foreach(linker mold lld)
    find_program(PELIDOR_LD_${linker} ld.${linker})
    if(PELIDOR_LD_${linker})
      add_link_options(-fuse-ld=${linker})
      message(STATUS "Linking with ${linker}")
      return()
    endif()
  endforeach()
endfunction()

# The window classes hide their bases' Create overloads on purpose, as the classes they stand in
# for do; Clang's -Wall would name each of them.
set(PELIDOR_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:Clang>:-Wno-overloaded-virtual>)

function(pelidor_unity target)
  if(PELIDOR_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELIDOR_UNITY_BATCH})
    # In a batch every source is an included file, and g++ then warns of each class that
    # derives from a type of an anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

option(PELIDOR_PCH "Precompile the standard headers once for the libraries and once for the tests" ON)

# Flags of the few libraries whose code the tests spend most of their time in (HOT below), after
# the build type's: CI builds at -O0, where such a library's inner loops cost several times what
# they cost at -O1 while compiling them at -O1 costs little more.
set(PELIDOR_HOT_FLAGS "" CACHE STRING "Compile flags of the libraries marked HOT, after the build type's")
separate_arguments(PELIDOR_HOT_FLAGS)

# pelidor_hot_sources(file ...): single files of a library that is not HOT whose loops the tests
# spend their time in. They take the HOT flags alone, outside the unity batches and the
# precompiled header (built without those flags).
function(pelidor_hot_sources)
  if(PELIDOR_HOT_FLAGS)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${PELIDOR_HOT_FLAGS}"
                                SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# The libraries' precompiled header, made once and reused by every library whose sources it
# fits (the same flags as theirs: position-independent, hidden symbols). The HOT libraries share
# one of their own: a header precompiled at another optimisation level does not fit.
function(pelidor_library_pch target flags)
  if(NOT PELIDOR_PCH)
    return()
  endif()
  set(pch pelidor_library_pch)
  if(flags)
    set(pch pelidor_library_hot_pch)
  endif()
  if(NOT TARGET ${pch})
    add_library(${pch} STATIC EXCLUDE_FROM_ALL ${PELIDOR_CMAKE_DIR}/LibraryPch.cpp)
    target_compile_options(${pch} PRIVATE ${PELIDOR_WARNINGS} ${flags})
    set_target_properties(${pch} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_precompile_headers(${pch} PRIVATE ${PELIDOR_CMAKE_DIR}/LibraryPch.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#if !defined(__PIE__)\n#error programs are not position-independent\n#endif\nint main() { return 0; }"
                          PELIDOR_PROGRAMS_ARE_PIE)

# pelidor_add_library(NAME [STATIC|SHARED] [HOT] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...]
#                     [INCLUDE_DIRS ...] [PCH header ...])
# The parent of the library's folder is its public include directory, so that includes
# name the library: "base/CString.h", "Ambrel/DcmObject.h". A shared library exports only
# what its export macro marks (<Lib>Export.h). PCH gives the library a precompiled header of
# its own (the shared one's headers and these), for a library over an outside library whose
# headers are heavy. HOT compiles it with PELIDOR_HOT_FLAGS.
function(pelidor_add_library name)
  cmake_parse_arguments(ARG "STATIC;SHARED;HOT" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS;INCLUDE_DIRS;PCH" ${ARGN})
  set(kind SHARED)
  if(ARG_STATIC)
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${name} PUBLIC ${parent} ${ARG_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set(hot_flags)
  if(ARG_HOT)
    set(hot_flags ${PELIDOR_HOT_FLAGS})
  endif()
  target_compile_options(${name} PRIVATE ${PELIDOR_WARNINGS} ${hot_flags})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  # A symbol a library needs but does not find fails its own link, not its users'. Clang's
  # sanitizer runtimes live in the programs alone, so its sanitized libraries leave them open.
  if(kind STREQUAL "SHARED" AND NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND PELIDOR_SANITIZE))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  # A library's calls and vtable entries to its own exported functions bind at link time instead
  # of by a symbol look-up at every program start (a tenth of them for the study list's
  # libraries). Data stays looked up, so a static of an inline function is one per process.
  # Only where programs are position-independent: a fixed-address program would give such a
  # function a second address of its own, and pointers to it would no longer compare equal.
  if(kind STREQUAL "SHARED" AND PELIDOR_PROGRAMS_ARE_PIE)
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  pelidor_unity(${name})
  if(ARG_PCH AND PELIDOR_PCH)
    target_precompile_headers(${name} PRIVATE ${PELIDOR_CMAKE_DIR}/LibraryPch.h ${ARG_PCH})
  else()
    pelidor_library_pch(${name} "${hot_flags}")
  endif()
endfunction()

# The precompiled header of every test program: GoogleTest and the standard library, parsed
# once for the whole tree.
function(pelidor_test_pch)
  if(TARGET pelidor_test_pch OR NOT PELIDOR_PCH)
    return()
  endif()
  add_executable(pelidor_test_pch EXCLUDE_FROM_ALL ${PELIDOR_CMAKE_DIR}/TestPch.cpp)
  target_link_libraries(pelidor_test_pch PRIVATE GTest::gtest)
  # -fPIC as Qt's targets ask of their users: one precompiled header serves every test program.
  target_compile_options(pelidor_test_pch PRIVATE ${PELIDOR_WARNINGS} -fPIC ${PELIDOR_TEST_FLAGS})
  target_precompile_headers(pelidor_test_pch PRIVATE ${PELIDOR_CMAKE_DIR}/TestPch.h)
endfunction()

set(PELIDOR_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Flags of the programs that only check (tests, benchmarks, fuzz drivers) after the build type's
# own (-O0 in a build whose libraries are optimised: with the sanitizers, optimising a test's own
# code costs three times its compile time and buys nothing).
set(PELIDOR_TEST_FLAGS "" CACHE STRING "Compile flags of tests, benchmarks and fuzz drivers, after the build type's")
separate_arguments(PELIDOR_TEST_FLAGS)

function(pelidor_checking_program target)
  target_compile_options(${target} PRIVATE ${PELIDOR_TEST_FLAGS})
endfunction()

# pelidor_add_test(NAME SOURCES ... DEPS ... [DATA_DIR dir] [SHARDS n])
# One GoogleTest program per library; CTest runs it as one test. Tests find their
# fixtures through PELIDOR_TEST_DATA and write scratch files below PELIDOR_TEST_TMP. A program
# that grows long is split (see dicomtools/Ostrel), so that none sets the pace of a parallel run;
# SHARDS runs one program as that many tests, each a GoogleTest shard of its cases.
function(pelidor_add_test name)
  cmake_parse_arguments(ARG "" "DATA_DIR;SHARDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(TARGET pelidor_testkit)
    target_link_libraries(${name} PRIVATE pelidor_testkit)
  endif()
  # g++ 12 sees std::string concatenations of the tests' paths as out of bounds (a false
  # positive of its inlining at -O2).
  target_compile_options(${name} PRIVATE ${PELIDOR_WARNINGS} "$<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds;-Wno-stringop-overflow>")
  pelidor_checking_program(${name})
  if(NOT ARG_DATA_DIR)
    set(ARG_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data)
  endif()
  target_compile_definitions(${name} PRIVATE
    PELIDOR_TEST_DATA="${ARG_DATA_DIR}"
    PELIDOR_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp")
  pelidor_unity(${name})
  pelidor_test_pch()
  if(TARGET pelidor_test_pch)
    target_precompile_headers(${name} REUSE_FROM pelidor_test_pch)
    target_compile_options(${name} PRIVATE -fPIC)
  endif()
  # A test program takes two of ctest's slots, which scripts/test counts three to a core; a screen
  # test, which waits on the program it drives most of its time, takes one.
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" PROCESSORS 2)
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_${shard} COMMAND ${name})
    # The shards share the program's scratch folder, whose files have fixed names: one at a time.
    set_tests_properties(${name}_${shard} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
      RESOURCE_LOCK ${name}.tmp PROCESSORS 2)
  endforeach()
endfunction()
