/*
 * Checks the Base64 encoder and decoder against published vectors, by round trips and with
 * malformed text, where the decoder must return no value.
 */
#include <gtest/gtest.h>

#include "platform/media/base64.h"

namespace sh {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Base64, KnownVectors) {
  // The test vectors of RFC 4648, section 10.
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(EncodeBase64(Bytes(plain)), encoded);
    std::optional<std::vector<std::uint8_t>> decoded = DecodeBase64(encoded);
    // Empty text must decode to an empty vector, which is different from a refusal.
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
  // The three lengths cover each ending: 254 leaves two bytes over and needs one '=', 255 divides
  // by three and needs none, 256 needs two.
  for (std::size_t length : {254u, 255u, 256u}) {
    std::span<const std::uint8_t> part(all.data(), length);
    std::string text = EncodeBase64(part);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    std::optional<std::vector<std::uint8_t>> back = DecodeBase64(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::vector<std::uint8_t>(part.begin(), part.end()));
  }
}

TEST(Base64, RefusesTextThatIsNotBase64) {
  // "Zh==" and "Zm9=" have the right shape but set unused bits in the last character, so two texts
  // would otherwise decode alike.
  for (std::string_view bad : {"Zg=", "Zg", "Zg=a", "Z===", "====", "Zh==", "Zm9=", "Zm9v\n", "Zm 9", "-_8=",
                               "Zg==Zg==", "NULL="}) {
    EXPECT_FALSE(DecodeBase64(bad)) << bad;
  }
}

}  // namespace
}  // namespace sh
