// Codec costs for the photo camera: a frame's 800 x 600 picture encoded as JPEG at quality 75 by
// libjpeg-turbo (what the game uses) and by stb_image_write (the baseline), and PNG for the gallery.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "platform/media/base64.h"
#include "platform/media/jpeg_codec.h"
#include "platform/media/png_codec.h"

namespace {

// Smooth light falloff with grain: closer to a dim room than to flat colour or pure noise.
sh::Image DimRoom(int width, int height) {
  // The seed below is fixed, so each run encodes the same picture and the byte counts can be
  // compared between runs.
  sh::Image image(width, height);
  std::uint32_t grain = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float dx = static_cast<float>(x - width / 2) / static_cast<float>(width);
      const float dy = static_cast<float>(y - height / 3) / static_cast<float>(height);
      // Brightest at column width/2, row height/3, where light is 1. At the top left corner dx is
      // -0.5 and dy is -1/3, so light is exp(-2.17), about 0.115, and red is 22 before grain.
      const float light = std::exp(-6.f * (dx * dx + dy * dy));
      grain = grain * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so the grain runs from -8 to 7. One value serves all three
      // channels, which keeps it grey.
      const int noise = static_cast<int>(grain >> 28) - 8;
      std::uint8_t* p = image.Pixel(x, y);
      // Clamped while still an int: a dark pixel at -5 would otherwise wrap to 251 and show as a
      // bright speck.
      p[0] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(200 * light) + noise, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(170 * light) + noise, 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(120 * light) + noise, 0, 255));
      p[3] = 255;
    }
  }
  return image;
}

const sh::Image& Photo() {
  static const sh::Image photo = DimRoom(800, 600);  // built once, read only
  return photo;
}

void BM_JpegEncodeTurbo(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto jpeg = sh::EncodeJpeg(Photo(), 75);
    bytes = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JpegEncodeTurbo)->Unit(benchmark::kMillisecond);

void BM_JpegEncodeStb(benchmark::State& state) {
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    // clear() keeps the capacity, so later iterations append without growing the vector again.
    out.clear();
    // stb hands over the file in pieces, calling the function repeatedly, so the sink has to
    // append and not overwrite.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
          auto* sink = static_cast<std::vector<std::uint8_t>*>(context);
          sink->insert(sink->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, Photo().width, Photo().height, 4, Photo().rgba.data(), 75);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_JpegEncodeStb)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeTurbo(benchmark::State& state) {
  // Encoded before the loop, so only the decoding is timed.
  const auto jpeg = sh::EncodeJpeg(Photo(), 75);
  for (auto _ : state) benchmark::DoNotOptimize(sh::DecodeJpeg(jpeg));
}
BENCHMARK(BM_JpegDecodeTurbo)->Unit(benchmark::kMillisecond);

void BM_PngEncode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sh::EncodePng(Photo()));
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

void BM_Base64OfAPhoto(benchmark::State& state) {
  const auto jpeg = sh::EncodeJpeg(Photo(), 75);
  for (auto _ : state) benchmark::DoNotOptimize(sh::EncodeBase64(jpeg));
}
BENCHMARK(BM_Base64OfAPhoto)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
