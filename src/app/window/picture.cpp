#include "app/window/picture.h"

#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

// Embedded by the build from assets/space.jpg.
extern const unsigned char PictureJpegData[];
extern const std::size_t PictureJpegSize;

namespace {

// libjpeg's default error handler ends the process; ours jumps back to the decoder instead.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf resume;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->resume, 1);
}

// Warnings (a truncated scan, say) leave a usable picture; they are not printed.
void OnMessage(j_common_ptr) {}

// Nothing with a destructor lives in this frame, so the jump back to setjmp skips none; the
// image belongs to the caller.
bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, const unsigned char* data,
            std::size_t size, QImage& image) {
    if (setjmp(errors.resume)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Straight into the layout Qt paints from (0xffRRGGBB), so that painting converts nothing.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "Picture too large");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const unsigned char* data, std::size_t size) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    QImage image;
    const bool decoded = Decode(info, errors, data, size, image);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        throw std::runtime_error(std::string("Cannot decode the picture: ") + errors.message);
    return image;
}

const QImage& DecorativePicture() {
    static const QImage picture = DecodeJpeg(PictureJpegData, PictureJpegSize);
    return picture;
}
