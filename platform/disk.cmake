# Absolute sector transfers on diskette image files, and their undo backup.
add_library(platform_disk STATIC ${CMAKE_CURRENT_LIST_DIR}/disk.cpp ${CMAKE_CURRENT_LIST_DIR}/disk_undo.cpp)
target_link_libraries(platform_disk PUBLIC platform_core)
