# Orbalin's overview page filled with many spheres; the count is its argument.
# It answers the page's dialogs with the tests' stand-in.
if(KUGEL_GUI AND KUGEL_TESTS)
  add_executable(orbalin_uebersicht_bench ${CMAKE_CURRENT_LIST_DIR}/orbalin_uebersicht.cpp)
  target_link_libraries(orbalin_uebersicht_bench PRIVATE orbalin_ui gui_test_support projekt_flags)
endif()
