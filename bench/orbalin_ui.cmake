# A run in Orbalin's window beside orbalin-batch; the survey's size is its argument.
if(KUGEL_GUI)
  add_executable(orbalin_ui_bench ${CMAKE_CURRENT_LIST_DIR}/orbalin_ui.cpp)
  target_link_libraries(orbalin_ui_bench PRIVATE orbalin_ui observations text projekt_flags)
  target_compile_definitions(orbalin_ui_bench PRIVATE ORBALIN_BATCH="$<TARGET_FILE:orbalin-batch>")
  add_dependencies(orbalin_ui_bench orbalin-batch)
endif()
