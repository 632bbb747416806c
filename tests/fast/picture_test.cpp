// The decorative picture: the embedded one decodes, broken data is an error the caller handles.
#include "app/window/picture.h"

#include <gtest/gtest.h>

#include <QByteArray>

// Embedded by the build from assets/space.jpg.
extern const unsigned char PictureJpegData[];

namespace {

TEST(Picture, EmbeddedPictureIsAPaleSceneOfItsSize) {
    const QImage& picture = DecorativePicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(626, 484));
    // Navy captions are drawn over it, so it must stay light.
    double sum = 0;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) sum += qGray(picture.pixel(x, y));
    }
    EXPECT_GT(sum / ((picture.height() / 4) * (picture.width() / 4)), 170.0);
    // Decoded once.
    EXPECT_EQ(&DecorativePicture(), &picture);
}

TEST(Picture, BrokenDataIsReportedNotFatal) {
    const QByteArray valid(reinterpret_cast<const char*>(PictureJpegData), 200);
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG image", QByteArray("GIF89a this is not it at all", 28)},
        {"header cut short", valid.left(120)},
        {"start marker then noise", QByteArray("\xFF\xD8\xFF\x01\x02\x03\x04\x05\x06\x07", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeJpeg(reinterpret_cast<const unsigned char*>(c.data.constData()),
                       static_cast<std::size_t>(c.data.size()));
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& error) {
            EXPECT_STRNE(error.what(), "");
        }
    }
}

}  // namespace
