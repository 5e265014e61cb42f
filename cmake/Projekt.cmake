# The sphere computation needs x87 extended precision (64-bit mantissa) for
# long double; MSVC's long double is a plain double.
if(MSVC)
  message(FATAL_ERROR "MSVC has no 80-bit long double: build with GCC or Clang "
                      "(on Windows: the MinGW of Qt's MinGW kit, preset windows-qt).")
endif()

# Flags shared by every target of the project. Warnings become errors only where
# CMAKE_COMPILE_WARNING_AS_ERROR is set (the dev, asan, clang and CI builds), so
# a packager's compiler with a new false warning still builds.
add_library(projekt_flags INTERFACE)
target_compile_options(projekt_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow)
if(MINGW AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 warns of overlapping copies inside std::string's own
  # inlined code (GCC bug 105329), not in ours.
  target_compile_options(projekt_flags INTERFACE -Wno-restrict)
endif()

# The Qt-free targets also refuse silent narrowing: extended-precision
# expressions must be stored into doubles on purpose.
add_library(projekt_flags_streng INTERFACE)
target_link_libraries(projekt_flags_streng INTERFACE projekt_flags)
target_compile_options(projekt_flags_streng INTERFACE -Wconversion)

# The version, generated once from project().
configure_file(${CMAKE_CURRENT_LIST_DIR}/projekt_version.h.in
               ${CMAKE_BINARY_DIR}/generated/projekt_version.h @ONLY)
add_library(projekt_version INTERFACE)
target_include_directories(projekt_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Every test has a deadline: one that hangs fails instead of holding CI up.
# Generous, for the sanitizer builds on a loaded machine.
set(KUGEL_TEST_FRIST 600)
# Listing a program's cases under Wine waits for Wine's first start (seconds
# on a busy machine); CMake's default of 5 s is too short for that.
set(KUGEL_LISTEN_FRIST 120)

# kugel_gtest(NAME name SOURCES ... LIBS ... [GMOCK] [DE_DE]): a GoogleTest program
# registered with CTest. GMOCK links GoogleMock for tests that use its matchers.
# DE_DE registers every case a second time under LC_ALL=de_DE.UTF-8 (suffix
# ".de_DE"), for Qt-free programs whose output must not depend on the locale
# (on Linux only: the name is a Linux locale's).
function(kugel_gtest)
  cmake_parse_arguments(T "GMOCK;DE_DE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main projekt_flags)
  if(T_GMOCK)
    target_link_libraries(${T_NAME} PRIVATE GTest::gmock)
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${KUGEL_LISTEN_FRIST}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${KUGEL_TEST_FRIST})
  if(T_DE_DE AND NOT WIN32)
    # Its own scratch root, so the two runs of a case never share a folder.
    set(tmp ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_de_DE_tmp)
    file(MAKE_DIRECTORY ${tmp})
    gtest_discover_tests(${T_NAME}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT ${KUGEL_LISTEN_FRIST}
      TEST_SUFFIX ".de_DE"
      TEST_LIST ${T_NAME}_de_DE
      # One value per property: the discovery script splits a list.
      PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8" ENVIRONMENT_MODIFICATION "TMPDIR=set:${tmp}"
                 TIMEOUT ${KUGEL_TEST_FRIST})
  endif()
endfunction()

# kugel_qtest(NAME name SOURCES ... LIBS ...): a Qt Test program on the offscreen platform.
function(kugel_qtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test projekt_flags)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                            TIMEOUT ${KUGEL_TEST_FRIST})
endfunction()
