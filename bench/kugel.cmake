# Sphere-centre computation with its report into a line list.
add_executable(kugel_bench ${CMAKE_CURRENT_LIST_DIR}/kugel_bench.cpp)
target_link_libraries(kugel_bench PRIVATE core benchmark::benchmark projekt_flags)

# Failures and errors over simulated pole spheres; prints figures, times nothing.
add_executable(kugel_simulation_bench ${CMAKE_CURRENT_LIST_DIR}/kugel_simulation.cpp)
target_link_libraries(kugel_simulation_bench PRIVATE kugel_simulation projekt_flags)
