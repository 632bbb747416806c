# Turns a binary file into a C++ source that defines PictureJpegData/PictureJpegSize.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "#include <cstddef>\n"
  "extern const unsigned char PictureJpegData[] = {\n${bytes}\n};\n"
  "extern const std::size_t PictureJpegSize = ${size};\n")
