/*
 * Checks the value codec at byte level: what the writer produces, that the reader restores it, and
 * how the reader refuses input that is short, too large or of unknown kind. Each read takes a
 * label that appears in its error, and the errors also give byte offsets, so the expected texts
 * prove where reading stopped. A reader that has failed stays failed, which is why each bad input
 * gets a new one.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "platform/net/wire_codec.h"

namespace sh {
namespace {

TEST(WireCodec, IntegersAreLittleEndian) {
  WireWriter w;
  w.WriteU8(0xAB);
  w.WriteU16(0x0102);
  w.WriteI32(0x01020304);
  w.WriteI32(-2);
  // No padding or type tags: 1 + 2 + 4 + 4 = 11 bytes. -2 is written in two's complement, low byte
  // first, as FE FF FF FF.
  EXPECT_EQ(w.Data(), (Bytes{0xAB, 0x02, 0x01, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(WireCodec, EveryValueKindRoundTripsWithEdgeValues) {
  // The string with a nul inside is given its length, 10, because construction from the bare
  // literal would stop at the nul and test only "nul".
  const std::vector<Value> values = {
      std::int32_t{0},
      std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max(),
      -0.0f,
      std::numeric_limits<float>::infinity(),
      1.5e-42f,  // subnormal
      true,
      false,
      std::string(),
      std::string("nul\0inside", 10),
      std::string("\xC3\xA9t\xC3\xA9"),
      glm::vec3(1.f, -2.5f, 1e30f),
      Bytes{},
      Bytes{0, 255, 7},
  };
  WireWriter w;
  w.WriteValues(values);
  WireReader r(w.Data());
  std::vector<Value> back;
  ASSERT_TRUE(r.ReadValues(back, "value", 100, 100)) << r.Error();
  EXPECT_TRUE(r.ExpectEnd("list"));
  ASSERT_EQ(back.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_EQ(KindOf(back[i]), KindOf(values[i])) << i;
    // Comparing with == would not do here: -0.0f equals 0.0f, so a lost sign would go unnoticed.
    if (KindOf(values[i]) == ValueKind::Float) {
      // Bit-exact: -0 stays -0, subnormals survive.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(back[i])),
                std::bit_cast<std::uint32_t>(std::get<float>(values[i])));
    } else {
      EXPECT_EQ(back[i], values[i]) << i;
    }
  }
}

TEST(WireCodec, NaNKeepsItsBits) {
  const float nan = std::bit_cast<float>(0x7FC00123u);
  WireWriter w;
  w.WriteFloat(nan);
  WireReader r(w.Data());
  float back = 0.f;
  ASSERT_TRUE(r.ReadFloat(back, "x"));
  // A NaN never equals itself, so the bits are compared; the low bits 0x123 show that the payload
  // survives as well.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back), 0x7FC00123u);
}

TEST(WireCodec, QuaternionTravelsWxyz) {
  WireWriter w;
  w.WriteQuat(glm::quat(1.f, 2.f, 3.f, 4.f));
  WireReader r(w.Data());
  float first = 0.f;
  // Reads the first float alone: 1 is w, whereas an xyzw order would give 2. The second reader
  // then starts from the beginning to check the whole quaternion.
  ASSERT_TRUE(r.ReadFloat(first, "w"));
  EXPECT_EQ(first, 1.f);
  WireReader again(w.Data());
  glm::quat q;
  ASSERT_TRUE(again.ReadQuat(q, "q"));
  EXPECT_EQ(q, glm::quat(1.f, 2.f, 3.f, 4.f));
}

struct BadInput {
  const char* name;
  Bytes bytes;
  const char* errorFragment;
};

// Each reads one value from bytes that cannot hold it.
TEST(WireCodec, RefusesBadInputWithAClearError) {
  // Byte 0 is the value kind, so its contents start at byte 1. The short vector shows that
  // components are read one by one: the first fills bytes 1 to 4, and the second fails at byte 5
  // with two bytes left. For strings the limit of 16 is tested before the bytes that follow, so a
  // length of 200 with nothing behind it is reported as too long.
  const std::vector<BadInput> cases = {
      {"empty value", {}, "truncated arg kind at byte 0"},
      {"short int", {0, 1, 2}, "truncated arg at byte 1 (needs 4 bytes, 2 left)"},
      {"short float", {1, 0}, "truncated arg at byte 1"},
      {"bool out of range", {2, 7}, "arg at byte 1 is 7, not a boolean"},
      {"string length too short", {3, 1, 0}, "truncated arg length at byte 1"},
      {"string claims more than follows", {3, 5, 0, 0, 0, 'a', 'b'}, "claims 5 bytes but only 2 follow"},
      {"string over the cap", {3, 200, 0, 0, 0}, "is 200 bytes long (limit 16)"},
      {"huge string", {3, 0xFF, 0xFF, 0xFF, 0xFF}, "is 4294967295 bytes long"},
      {"short vector", {4, 0, 0, 0, 0, 0, 0}, "truncated arg at byte 5"},
      {"bytes claims more than follows", {5, 3, 0, 0, 0, 1}, "claims 3 bytes but only 1 follow"},
      {"unknown kind", {6, 0, 0, 0, 0}, "arg at byte 0 has unknown kind 6"},
      {"unknown kind 255", {255}, "unknown kind 255"},
  };
  for (const BadInput& c : cases) {
    WireReader r(c.bytes);
    Value v;
    EXPECT_FALSE(r.ReadValue(v, "arg", 16)) << c.name;
    EXPECT_TRUE(r.Failed()) << c.name;
    EXPECT_NE(r.Error().find(c.errorFragment), std::string::npos) << c.name << ": " << r.Error();
  }
}

TEST(WireCodec, ListCountsAreCheckedBeforeAllocating) {
  {
    // The count is 65535, within the limit of 100000, but a value takes at least its kind byte, so
    // four remaining bytes cannot hold that many.
    const Bytes count70k = {0xFF, 0xFF, 0, 0, 0, 0};
    WireReader r(count70k);
    std::vector<Value> out;
    EXPECT_FALSE(r.ReadValues(out, "arg", 100000, 16));
    EXPECT_NE(r.Error().find("claims 65535 entries but only 4 bytes follow"), std::string::npos) << r.Error();
  }
  {
    // All three ints are complete, five bytes each after the two-byte count, so only the limit of
    // 2 can refuse the list.
    const Bytes threeInts = {3, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0};
    WireReader r(threeInts);
    std::vector<Value> out;
    EXPECT_FALSE(r.ReadValues(out, "arg", 2, 16));
    EXPECT_NE(r.Error().find("has 3 entries (limit 2)"), std::string::npos) << r.Error();
  }
}

TEST(WireCodec, FirstErrorSticksAndLaterReadsDoNothing) {
  const Bytes data = {1, 2};
  WireReader r(data);
  std::int32_t big = 42;
  EXPECT_FALSE(r.ReadI32(big, "first"));
  EXPECT_EQ(big, 42);
  std::uint8_t small = 9;
  // One byte would fit in the two that are there, so this read fails only because the earlier one
  // did. The failed read also consumed nothing, hence the offset of 0.
  EXPECT_FALSE(r.ReadU8(small, "second"));
  EXPECT_EQ(small, 9);  // untouched: the reader stopped at the first error
  EXPECT_NE(r.Error().find("first"), std::string::npos);
  EXPECT_EQ(r.Error().find("second"), std::string::npos);
  EXPECT_EQ(r.Offset(), 0u);
}

TEST(WireCodec, TrailingBytesAreAnError) {
  const Bytes data = {7, 0, 0, 0, 9};
  WireReader r(data);
  std::int32_t v = 0;
  ASSERT_TRUE(r.ReadI32(v, "v"));
  EXPECT_FALSE(r.ExpectEnd("message"));
  EXPECT_EQ(r.Error(), "message has 1 unexpected bytes after byte 4");
}

}  // namespace
}  // namespace sh
