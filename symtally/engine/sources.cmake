# The cross-reference engine: reserved words, scanner, reference table,
# report and the run sequence.
list(APPEND SYMTALLY_ENGINE_SOURCES
  engine/printing.cpp
  engine/reserved_words.cpp
  engine/reference_table.cpp
  engine/report.cpp
  engine/title_block.cpp
  engine/source_scanner.cpp
  engine/program_listing.cpp
  engine/run_sequence.cpp
)
