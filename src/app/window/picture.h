#pragma once
// The decorative picture behind the system results and the splash window.
#include <QImage>
#include <cstddef>
#include <stdexcept>

// Decodes a JPEG image held in memory. Throws std::runtime_error with libjpeg's message when the
// data is not a readable JPEG image.
QImage DecodeJpeg(const unsigned char* data, std::size_t size);

// The picture embedded in the program, decoded on first use.
const QImage& DecorativePicture();
