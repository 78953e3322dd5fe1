/*
 * Checks that JSON text is written compactly with members in insertion order, and that malformed
 * input is reported through an empty result and an error text.
 */
#include <gtest/gtest.h>

#include "platform/media/json_text.h"

namespace sh {
namespace {

TEST(JsonText, CompactWritingKeepsMemberOrder) {
  OrderedJson record;
  record["nickName"] = "Ann";
  record["skinID"] = 3;
  record["difficulty"] = 0;
  record["sex"] = nullptr;
  record["isInGame"] = false;
  record["experience"] = 0;
  record["level"] = 1;
  record["coins"] = 100;
  EXPECT_EQ(WriteCompactJson(record),
            R"({"nickName":"Ann","skinID":3,"difficulty":0,"sex":null,"isInGame":false,"experience":0,)"
            R"("level":1,"coins":100})");
}

TEST(JsonText, ParsedTextWritesBackUnchanged) {
  // The keys are deliberately unsorted and partly non-ASCII, so sorting or escaping them would
  // change the text.
  const std::string text = R"({"zeta":{"photoString":"NULL"},"Alpha":{"photoString":"iVBORw=="},"Mörk":[1,2.5,"ü"]})";
  std::optional<OrderedJson> parsed = ParseJson(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(WriteCompactJson(*parsed), text);
}

TEST(JsonText, MalformedTextIsAnErrorNotAnException) {
  // The last entry is well-formed JSON around an invalid UTF-8 byte, and is refused too.
  for (std::string_view bad : {"", "{", R"({"a":})", R"({"a":1,})", "[1 2]", "\"\xff\""}) {
    std::string error;
    EXPECT_FALSE(ParseJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(JsonText, InvalidUtf8IsReplacedWhenWriting) {
  // Writing is more lenient than parsing: the bad byte becomes U+FFFD, three bytes in UTF-8.
  OrderedJson value = std::string("ab\xff");
  EXPECT_EQ(WriteCompactJson(value), "\"ab\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace sh
