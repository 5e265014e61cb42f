# A run in Orbalin's window on a survey of 20,000 lines with 4,000 spheres.
if(KUGEL_GUI)
  add_executable(orbalin_ui_bench ${CMAKE_CURRENT_LIST_DIR}/orbalin_ui.cpp)
  target_link_libraries(orbalin_ui_bench PRIVATE orbalin_ui observations text projekt_flags)
endif()
