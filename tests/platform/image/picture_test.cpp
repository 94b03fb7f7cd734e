// The platform's picture loader against djpeg's decoding of the same JPEG file, and the files
// it must refuse.
#include "platform/image/picture.h"
#include "render/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tarvo {
namespace {

const std::string kFixtures = TARVO_SOURCE_DIR "/tests/render/fixtures/";

TEST(Picture, JpegMatchesDjpeg) {
    const auto picture = LoadPictureRgb(kFixtures + "quadrant.jpg");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width, 66);
    ASSERT_EQ(picture->Height, 34);
    // djpeg's binary PPM: "P6\n66 34\n255\n", then rows from the top.
    const auto ppm = ReadFileBytes(kFixtures + "quadrant.jpg.ppm");
    ASSERT_TRUE(ppm);
    const size_t pixels = 66 * 34 * 3;
    ASSERT_GE(ppm->size(), pixels);
    const uint8_t *want = ppm->data() + ppm->size() - pixels;
    ASSERT_EQ(picture->Pixels.size(), pixels);
    for (size_t i = 0; i < pixels; ++i)
        ASSERT_LE(std::abs(picture->Pixels[i] - want[i]), 1) << i;
}

TEST(Picture, RefusesWhatItCannotDecode) {
    EXPECT_FALSE(LoadPictureRgb(kFixtures + "no such file.jpg"));
    EXPECT_FALSE(LoadPictureRgb(kFixtures + "quadrant_dxt1.rgba"));        // no image format
    EXPECT_FALSE(LoadPictureRgb(kFixtures + "quadrant.jpg", 66 * 34 - 1)); // over the cap
    EXPECT_TRUE(LoadPictureRgb(kFixtures + "quadrant.jpg", 66 * 34));
}

} // namespace
} // namespace tarvo
