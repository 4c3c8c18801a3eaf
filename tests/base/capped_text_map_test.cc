#include "base/capped_text_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace durvo {
namespace {

std::vector<std::pair<std::string, int>> Entries(
    const CappedTextMap<int>& map) {
  std::vector<std::pair<std::string, int>> entries;
  map.ForEach([&](std::string_view key, int value) {
    entries.emplace_back(std::string(key), value);
  });
  return entries;
}

TEST(CappedTextMapTest, OneValuePerKeyInTheOrderTheKeysCame) {
  CappedTextMap<int> map(10);
  // Keys that differ only in length or in a byte past a NUL are different.
  const std::string_view keys[] = {"0221-4711",
                                   "",
                                   "0221-471",
                                   "0221-4711",
                                   std::string_view("a\0b", 3),
                                   std::string_view("a\0c", 3),
                                   "",
                                   "0221-4711"};
  for (std::string_view key : keys) {
    int* value = map.FindOrAdd(key);
    ASSERT_NE(value, nullptr) << key;
    ++*value;
  }
  EXPECT_EQ(Entries(map), (std::vector<std::pair<std::string, int>>{
                              {"0221-4711", 3},
                              {"", 2},
                              {"0221-471", 1},
                              {std::string("a\0b", 3), 1},
                              {std::string("a\0c", 3), 1}}));
}

// Beyond the limit no new key is taken, and every key held still counts.
TEST(CappedTextMapTest, FullMapTakesNoNewKey) {
  CappedTextMap<int> map(3);
  for (std::string_view key : {"a", "b", "c"})
    ASSERT_NE(map.FindOrAdd(key), nullptr);
  EXPECT_EQ(map.FindOrAdd("d"), nullptr);
  ASSERT_NE(map.FindOrAdd("b"), nullptr);
  ++*map.FindOrAdd("b");
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(*map.FindOrAdd("b"), 1);
  map.Release();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_TRUE(Entries(map).empty());
}

// Many keys, through every growth of the table: each is found again with
// its own value, and values handed out stay where they were until the next
// new key.
TEST(CappedTextMapTest, EveryKeyFoundAgainAfterGrowing) {
  constexpr int kKeys = 50'000;
  CappedTextMap<int> map(kKeys);
  for (int i = 0; i < kKeys; ++i) {
    int* value = map.FindOrAdd('0' + std::to_string(i * 7919));
    ASSERT_NE(value, nullptr);
    *value = i;
  }
  EXPECT_EQ(map.size(), static_cast<std::size_t>(kKeys));
  for (int i = 0; i < kKeys; ++i) {
    const int* value = map.FindOrAdd('0' + std::to_string(i * 7919));
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(*value, i);
  }
  EXPECT_EQ(map.FindOrAdd("new"), nullptr);
}

}  // namespace
}  // namespace durvo
