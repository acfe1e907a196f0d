# Absolute sector transfers on diskette image files.
add_library(platform_disk STATIC ${CMAKE_CURRENT_LIST_DIR}/disk.cpp)
