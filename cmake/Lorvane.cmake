# Shared build rules: warnings, sanitizers and the helpers every folder's CMakeLists uses.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

add_compile_options(-Wall -Wextra)
# Designated initializers name only the fields they set ({.sound = true, .then = next}); the rest keep
# their defaults, which GCC 12 reports as missing.
add_compile_options(-Wno-missing-field-initializers)
# GCC 12's optimiser, once it has inlined libstdc++'s own std::string and std::variant code, reports
# overlapping copies in string concatenation and uninitialised members in a moved variant that cannot
# happen (false reports fixed in later GCCs); they come only from inside the standard library.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()
option(LORVANE_WERROR "Treat compiler warnings as errors (the CI build)" OFF)
if(LORVANE_WERROR)
  add_compile_options(-Werror)
endif()
set(LORVANE_LIBRARY_KIND STATIC)
if(LORVANE_SHARED)
  set(LORVANE_LIBRARY_KIND SHARED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
if(LORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LORVANE_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage for libFuzzer in every library; clang's UndefinedBehaviorSanitizer also reports float to int
  # conversions out of range, which GCC's does not.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Imported targets for the system libraries, looked up once; a folder names the ones it needs.
function(lorvane_pkg target module)
  if(NOT TARGET PkgConfig::${target})
    pkg_check_modules(${target} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endfunction()

# lorvane_library(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# Builds every .cpp of the calling folder (not its subfolders) into a library (static, shared with
# LORVANE_SHARED); includes are
# written from the repository root ("runtime/core/Value.hpp").
function(lorvane_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  if(sources)
    add_library(${target} ${LORVANE_LIBRARY_KIND} ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# lorvane_app_library(<target> [DEPS <targets...>])
# The app's packages call each other both ways (the hub reaches the control panel, which reaches the
# hub), so src/ is one library of every .cpp below the calling folder.
function(lorvane_app_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} ${LORVANE_LIBRARY_KIND} ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# lorvane_test(<target> LIBS <targets...> [WITH_DISPLAY])
# One GoogleTest executable from every *_test.cpp of the calling folder, its tests run by ctest.
# WITH_DISPLAY: the tests open windows; without a display they run as one test inside a virtual X server.
function(lorvane_test target)
  cmake_parse_arguments(ARG "WITH_DISPLAY" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE LORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               LORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(environment "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  find_program(XVFB Xvfb)
  if(ARG_WITH_DISPLAY AND XVFB AND NOT DEFINED ENV{DISPLAY})
    add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/cmake/with-xvfb.sh $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}")
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
