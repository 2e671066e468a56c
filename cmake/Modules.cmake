# Helpers so that each folder's CMakeLists.txt stays two lines long.

set(VZ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                -Wcast-align -Woverloaded-virtual -Wformat=2)

# Sanitizer flags of the sanitizer build (VZ_SANITIZE) and of the fuzz build (VZ_FUZZ, clang).
# Float-to-int overflow is not part of -fsanitize=undefined; it is added wherever the compiler has it.
include(CheckCXXCompilerFlag)
set(VZ_SANITIZERS address,undefined)
if(VZ_SANITIZE OR VZ_FUZZ)
  check_cxx_compiler_flag(-fsanitize=float-cast-overflow VZ_HAS_FLOAT_CAST_OVERFLOW)
  if(VZ_HAS_FLOAT_CAST_OVERFLOW)
    set(VZ_SANITIZERS ${VZ_SANITIZERS},float-cast-overflow)
  endif()
endif()
set(VZ_SANITIZE_COMPILE -fsanitize=${VZ_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
set(VZ_SANITIZE_LINK -fsanitize=${VZ_SANITIZERS})
if(VZ_FUZZ)
  # Every library is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  list(APPEND VZ_SANITIZE_COMPILE -fsanitize=fuzzer-no-link)
endif()

# A test's own code is compiled without optimisation (a third less compile time); the game's libraries
# it links keep theirs, so the tests run what the program runs.
function(vz_test_optimization target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
endfunction()

function(vz_compile_flags target)
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS})
  if(VZ_SANITIZE OR VZ_FUZZ)
    target_compile_options(${target} PRIVATE ${VZ_SANITIZE_COMPILE})
    target_link_options(${target} PRIVATE ${VZ_SANITIZE_LINK})
  endif()
endfunction()

# Two precompiled headers serve every target (cmake/pch): the standard library and the JSON library for
# all, with GoogleTest for the tests. Each is built once, by a target of its own with the flags and defines the
# others have; where a target's defines differ the compiler reads the headers as usual (-Winvalid-pch).
option(VZ_PCH "Share precompiled headers between the targets" ON)
# Clang refuses a precompiled header whose thread flag (-pthread, which some packages add) differs, so the
# fuzz build reads its headers file by file.
if(VZ_PCH AND NOT VZ_FUZZ)
  # The C library's feature macros that the SDL packages' flags carry are set everywhere (the compiler's
  # _GNU_SOURCE implies or overrides each), so that one header serves targets with and without them.
  add_compile_definitions(_REENTRANT _DEFAULT_SOURCE _XOPEN_SOURCE=600)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/anchor.cpp "")
  add_library(vz_pch OBJECT ${CMAKE_BINARY_DIR}/pch/anchor.cpp)
  target_precompile_headers(vz_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/Common.h)
  vz_compile_flags(vz_pch)
  add_library(vz_test_pch OBJECT ${CMAKE_BINARY_DIR}/pch/anchor.cpp)
  target_link_libraries(vz_test_pch PRIVATE GTest::gtest)
  target_compile_definitions(vz_test_pch PRIVATE
    VZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_precompile_headers(vz_test_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/Tests.h)
  vz_compile_flags(vz_test_pch)
  vz_test_optimization(vz_test_pch)
endif()

# vz_apply_flags(target [TESTS]): the project's warnings, sanitizers and precompiled headers.
function(vz_apply_flags target)
  vz_compile_flags(${target})
  if(TARGET vz_pch)
    if("TESTS" IN_LIST ARGN)
      target_precompile_headers(${target} REUSE_FROM vz_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM vz_pch)
    endif()
  endif()
endfunction()

# vz_module(NAME name [DEPS lib...] [DESKTOP_ONLY file...]): a static library of every .cpp in this
# folder. Files under its web/ folder are the web build's backends of the DESKTOP_ONLY files.
function(vz_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;DESKTOP_ONLY" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    foreach(f ${M_DESKTOP_ONLY})
      list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  else()
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/web/")
  endif()
  if(NOT srcs)
    # A folder with headers only so far.
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${M_NAME} STATIC ${srcs})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  vz_apply_flags(${M_NAME})
  if(VZ_SANITIZE OR VZ_FUZZ)
    target_link_options(${M_NAME} INTERFACE ${VZ_SANITIZE_LINK})
  endif()
endfunction()

# vz_test(NAME name [LIBS lib...]): one GoogleTest program of every .cpp in this folder.
function(vz_test)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    VZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  vz_apply_flags(${T_NAME} TESTS)
  vz_test_optimization(${T_NAME})
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()

# vz_bench(NAME name SOURCES file... [LIBS lib...]): one Google Benchmark program.
function(vz_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE
    VZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Built apart from the rest, they read their headers file by file.
  vz_compile_flags(${B_NAME})
  set_target_properties(${B_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
  add_dependencies(benchmarks ${B_NAME})
endfunction()

# vz_fuzz(NAME name [LIBS lib...]): a fuzz target from tests/fuzz/<name>.cpp, whose seed corpus is
# tests/fuzz/corpus/<name>/. In the fuzz build (VZ_FUZZ, clang) it is a libFuzzer program; in every other
# build it replays the corpus (seeds and kept crashes) as a test.
function(vz_fuzz)
  cmake_parse_arguments(F "" "NAME" "LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  if(VZ_FUZZ)
    add_executable(${F_NAME} ${F_NAME}.cpp)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  else()
    if(NOT TARGET vz_fuzz_replay)
      # One object for every target, apart from each (its reference to the target's optional initialiser
      # is weak).
      add_library(vz_fuzz_replay OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/ReplayCorpus.cpp)
      vz_apply_flags(vz_fuzz_replay)
    endif()
    add_executable(${F_NAME} ${F_NAME}.cpp $<TARGET_OBJECTS:vz_fuzz_replay>)
    add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME} ${corpus})
    set_tests_properties(${F_NAME}_corpus PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
  endif()
  target_include_directories(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  vz_apply_flags(${F_NAME})
  set_property(GLOBAL APPEND PROPERTY VZ_FUZZ_TARGETS ${F_NAME})
endfunction()
