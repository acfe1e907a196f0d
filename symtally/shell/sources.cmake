# Further sources of SYMTALLY's shell, and the run dialog's entry display.
list(APPEND SYMTALLY_SHELL_SOURCES
  shell/options_file.cpp
)
list(APPEND SYMTALLY_ENGINE_SOURCES
  engine/entry_display.cpp
)
