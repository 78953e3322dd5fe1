/*
 * Runs generated pictures through the PNG and JPEG codecs and compares what comes back. PNG must
 * return each byte, alpha included, while JPEG only has to stay close and returns opaque pixels.
 * Bad data, sizes and qualities must give an empty result, and where the tests look at it, an
 * error text too.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/media/jpeg_codec.h"
#include "platform/media/png_codec.h"

namespace sh {
namespace {

// Every channel varies on its own, alpha included, so swapped or dropped channels show.
Image Pattern(int w, int h) {
  // Both sides must be at least 2, because the gradients divide by w - 1 and h - 1. Alpha falls by
  // 2 per column and would wrap after column 127; the widest picture used here, 80, ends at 97.
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<std::uint8_t>((x + y) * 255 / (w + h - 2));
      p[3] = static_cast<std::uint8_t>(255 - x * 2);
    }
  }
  return image;
}

TEST(PngCodec, RoundTripKeepsEveryPixel) {
  Image source = Pattern(37, 21);
  std::vector<std::uint8_t> png = EncodePng(source);
  ASSERT_FALSE(png.empty());
  std::string error;
  std::optional<Image> decoded = DecodePng(png, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 37);
  EXPECT_EQ(decoded->height, 21);
  EXPECT_EQ(decoded->rgba, source.rgba);
}

TEST(PngCodec, GreyPictureDecodesToOpaqueRgba) {
  const std::uint8_t grey[] = {0, 100, 200, 255};
  std::vector<std::uint8_t> png;
  // Writes a one-channel PNG, a kind the project's own encoder is not asked for here. The callback
  // appends, because the data may arrive in several pieces.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &png, 2, 2, 1, grey, 2);
  std::optional<Image> decoded = DecodePng(png);
  ASSERT_TRUE(decoded);
  for (int i = 0; i < 4; ++i) {
    // Turns the running index into column and row of the 2 by 2 picture: i = 2 is column 0, row 1.
    const std::uint8_t* p = decoded->Pixel(i % 2, i / 2);
    EXPECT_EQ(p[0], grey[i]);
    EXPECT_EQ(p[1], grey[i]);
    EXPECT_EQ(p[2], grey[i]);
    EXPECT_EQ(p[3], 255);
  }
}

TEST(PngCodec, RefusesBadInput) {
  std::vector<std::uint8_t> png = EncodePng(Pattern(16, 16));
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<std::uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  for (const auto& data : {truncated, notPng, std::vector<std::uint8_t>{}}) {
    std::string error;
    EXPECT_FALSE(DecodePng(data, &error));
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_FALSE(DecodePng(png, &error, 100)) << "256 pixels exceed a limit of 100";
  Image broken(4, 4);
  // A 4 by 4 picture needs 64 bytes, so 10 contradict its stated size and must be refused before
  // pixels are read.
  broken.rgba.resize(10);
  EXPECT_TRUE(EncodePng(broken, &error).empty());
  EXPECT_TRUE(EncodePng(Image{}, &error).empty());
}

TEST(JpegCodec, RoundTripStaysCloseToTheSource) {
  Image source = Pattern(80, 60);
  std::vector<std::uint8_t> jpeg = EncodeJpeg(source);
  ASSERT_GT(jpeg.size(), 100u);
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  std::string error;
  std::optional<Image> decoded = DecodeJpeg(jpeg, &error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->width, 80);
  ASSERT_EQ(decoded->height, 60);
  long total = 0;
  int worst = 0;
  // Steps one pixel at a time and compares colour only. JPEG stores no alpha, so the source's
  // varying alpha comes back as 255.
  for (std::size_t i = 0; i < source.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      int diff = std::abs(int(source.rgba[i + c]) - int(decoded->rgba[i + c]));
      total += diff;
      worst = std::max(worst, diff);
    }
    EXPECT_EQ(decoded->rgba[i + 3], 255);
  }
  double mean = double(total) / (80.0 * 60.0 * 3.0);
  // The mean bounds the overall loss across 14,400 samples; the separate limit on the worst one
  // catches a local fault that the mean would hide.
  EXPECT_LT(mean, 4.0);
  EXPECT_LT(worst, 64);
}

TEST(JpegCodec, QualityChangesTheSize) {
  Image source = Pattern(64, 64);
  // A step of 7 over 4-byte pixels moves through all four channels, so the noise is not confined
  // to one.
  for (std::size_t i = 0; i < source.rgba.size(); i += 7) source.rgba[i] ^= 0x5A;  // detail to compress
  std::vector<std::uint8_t> low = EncodeJpeg(source, 20);
  std::vector<std::uint8_t> normal = EncodeJpeg(source);
  std::vector<std::uint8_t> high = EncodeJpeg(source, 100);
  EXPECT_LT(low.size(), normal.size());
  EXPECT_LT(normal.size(), high.size());
  std::string error;
  // 0 and 101 lie just outside the accepted range; they are refused, not clamped.
  EXPECT_TRUE(EncodeJpeg(source, 0, &error).empty());
  EXPECT_TRUE(EncodeJpeg(source, 101, &error).empty());
}

TEST(JpegCodec, RefusesBadInput) {
  std::vector<std::uint8_t> jpeg = EncodeJpeg(Pattern(64, 64));
  std::vector<std::uint8_t> truncated(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
  std::vector<std::uint8_t> png = EncodePng(Pattern(8, 8));
  // A stream cut in half, a valid file of the other format, and a bare start with nothing after
  // it.
  for (const auto& data : {truncated, png, std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}}) {
    std::string error;
    EXPECT_FALSE(DecodeJpeg(data, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace sh
