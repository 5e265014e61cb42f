# A long protocol as PDF: time, pages, file size.
if(KUGEL_GUI)
  add_executable(druck_bench ${CMAKE_CURRENT_LIST_DIR}/druck.cpp)
  target_link_libraries(druck_bench PRIVATE gui_druck projekt_flags)
endif()
