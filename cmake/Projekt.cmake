# Flags shared by every target of the project.
add_library(projekt_flags INTERFACE)
target_compile_options(projekt_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Werror)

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

# kugel_gtest(NAME name SOURCES ... LIBS ...): a GoogleTest program registered with CTest.
function(kugel_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock projekt_flags)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kugel_qtest(NAME name SOURCES ... LIBS ...): a Qt Test program on the offscreen platform.
function(kugel_qtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test projekt_flags)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
