# Writes a C++ source defining `const char* <SYMBOL>` with the contents of INPUT.
file(READ "${INPUT}" content)
set(delimiter "brisklane_embed")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n"
  "namespace brisklane::app {\nextern const char* const ${SYMBOL};\n"
  "const char* const ${SYMBOL} = R\"${delimiter}(${content})${delimiter}\";\n}\n")
