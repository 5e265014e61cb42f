# Sphere-centre computation with its report into a line list.
add_executable(kugel_bench ${CMAKE_CURRENT_LIST_DIR}/kugel_bench.cpp)
target_link_libraries(kugel_bench PRIVATE core benchmark::benchmark projekt_flags)
