# File-control-block services over the drive folders, and the plain console
# of a program that has no screen of its own.
add_library(platform_fcb STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fcb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
)
target_link_libraries(platform_fcb PUBLIC platform_files platform_core)
