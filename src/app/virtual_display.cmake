# The widget that draws the simulated module.
add_library(ftlcd_virtual_display STATIC ${CMAKE_CURRENT_LIST_DIR}/virtual_display.cpp)
target_include_directories(ftlcd_virtual_display PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ftlcd_virtual_display PUBLIC ftlcd_sim_picture Qt6::Widgets)
