# The plain read-parse-write program that the batch programs are measured
# against (bench/orbalin_survey.sh).
add_executable(grenze ${CMAKE_CURRENT_LIST_DIR}/grenze.cpp)
target_link_libraries(grenze PRIVATE projekt_flags)
