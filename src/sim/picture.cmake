# The A00 character ROM and the picture of a module; Qt Gui only, usable without a GUI session.
add_library(ftlcd_sim_picture STATIC
    ${CMAKE_CURRENT_LIST_DIR}/character_rom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/module_picture.cpp
)
target_include_directories(ftlcd_sim_picture PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ftlcd_sim_picture PUBLIC Qt6::Gui)
