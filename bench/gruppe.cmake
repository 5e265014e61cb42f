# One sphere group of many observations: the base-pair search before and now.
add_executable(kugel_gruppe_bench ${CMAKE_CURRENT_LIST_DIR}/gruppe.cpp)
target_link_libraries(kugel_gruppe_bench PRIVATE core projekt_flags)
