// Finding images and sounds by name: letter case ignored, the newest of equal names first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"

namespace velbrix {
namespace {

// Image gives each item a tag in PatternWidth so that the tests can tell which of several items
// with equal names a lookup returned. The tests treat the tag as the index at which the item was
// added.
TPictureCollectionItem Image(const std::string& name, int32_t tag = 0) {
  TPictureCollectionItem item;
  item.Name = name;
  item.PatternWidth = tag;  // tells equal names apart
  return item;
}

// Each expected bucket is worked out by hand from the rule. For example, "Land" has length 4,
// giving 64, plus 'l' (108) and 'n' (110), which makes 282, and 282 mod 256 is 26. In "ab" the
// first and second-to-last characters are both 'a'.
TEST(CollectionLookup, NameBucketFollowsTheHashRule) {
  struct Case {
    const char* name;
    int32_t bucket;
  };
  // (length x 16 + first + second-to-last character) mod 256, lower-cased; the characters only
  // from two letters up.
  const Case cases[] = {
      {"", 0},
      {"A", 16},
      {"z", 16},
      {"Land", (64 + 'l' + 'n') % 256},
      {"LAND", (64 + 'l' + 'n') % 256},
      {"ab", (32 + 'a' + 'a') % 256},
      {"ExplosionBig", (12 * 16 + 'e' + 'i') % 256},
      {"\xC4x", (32 + 0xE4 + 0xE4) % 256},  // 8-bit capitals lower-case too
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameBucket(c.name), c.bucket) << c.name;
}

// "Land" was added second, so both the pointer from Lookup and the reference from FindImage must
// lead to index 1. A prefix, a longer name, the empty name or a trailing space must all miss.
TEST(CollectionLookup, IgnoresLetterCase) {
  TPictureCollection images;
  images.Add(Image("LeftPanel"));
  images.Add(Image("Land"));
  for (const char* asked : {"Land", "land", "LAND", "lAnD"}) {
    ASSERT_NE(images.Lookup(asked), nullptr) << asked;
    EXPECT_EQ(images.Lookup(asked)->Name, "Land");
    // Comparing addresses rather than names proves that FindImage hands back the stored item
    // itself.
    EXPECT_EQ(&FindImage(images, asked), &images.Items(1));
  }
  for (const char* missing : {"Lan", "Lands", "", "Land "}) {
    EXPECT_EQ(images.Lookup(missing), nullptr) << missing;
  }
}

// Adding "SHIP" after "Ship" neither replaces nor drops the earlier item. Count stays 3, and the
// lookup picks the one added last (tag 3).
TEST(CollectionLookup, LaterOfEqualNamesWins) {
  TPictureCollection images;
  images.Add(Image("Ship", 1));
  images.Add(Image("Other", 2));
  images.Add(Image("SHIP", 3));
  EXPECT_EQ(FindImage(images, "ship").PatternWidth, 3);
  EXPECT_EQ(images.Count(), 3);
  EXPECT_EQ(images.Items(0).PatternWidth, 1);  // still there, only hidden from the lookup
}

// Items whose names share a bucket must still be told apart by their whole name. "Aye1" has the
// same length, first letter and second-to-last letter as "Axe1", so it lands in their bucket yet
// must not match. Asking for "B" yields "b" at index 6, because that one was added after "B".
TEST(CollectionLookup, NamesSharingABucketStayApart) {
  // One-letter names all fall into bucket 16; "Axe1", "Abe2" and "Aze3" share another.
  const std::vector<std::string> names = {"A", "B", "Axe1", "c", "Abe2", "Aze3", "b"};
  // The cases below test collisions only if these names really collide, so the assertions stop the
  // test if the bucket rule stops making them collide.
  ASSERT_EQ(NameBucket("A"), NameBucket("c"));
  ASSERT_EQ(NameBucket("Axe1"), NameBucket("Abe2"));
  ASSERT_EQ(NameBucket("Axe1"), NameBucket("Aze3"));
  TPictureCollection images;
  for (size_t i = 0; i < names.size(); ++i)
    images.Add(Image(names[i], static_cast<int32_t>(i)));

  struct Case {
    const char* asked;
    int32_t found;  // -1: none
  };
  const Case cases[] = {{"a", 0},    {"B", 6},    {"C", 3},  {"axe1", 2},
                        {"ABE2", 4}, {"aze3", 5}, {"d", -1}, {"Aye1", -1}};
  for (const Case& c : cases) {
    const TPictureCollectionItem* item = images.Lookup(c.asked);
    if (c.found < 0) {
      EXPECT_EQ(item, nullptr) << c.asked;
    } else {
      ASSERT_NE(item, nullptr) << c.asked;
      EXPECT_EQ(item->PatternWidth, c.found) << c.asked;
    }
  }
}

// The error messages quote the name exactly as asked, not lower-cased. Items throws GameError for
// an index outside 0 to Count minus 1, here 1 with a single image and -1 with a single sound.
TEST(CollectionLookup, MissingNamesAreErrorsNamingTheName) {
  TPictureCollection images;
  images.Add(Image("Land"));
  TWaveCollection sounds;
  TWaveCollectionItem engine;
  engine.Name = "Engine";
  sounds.Add(std::move(engine));

  EXPECT_EQ(FindSound(sounds, "ENGINE").Name, "Engine");
  try {
    FindImage(images, "Lnd");
    FAIL() << "no error";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Image 'Lnd' not found");
  }
  try {
    FindSound(sounds, "Shot");
    FAIL() << "no error";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Wave 'Shot' not found");
  }
  EXPECT_THROW(images.Items(1), GameError);
  EXPECT_THROW(sounds.Items(-1), GameError);
}

TEST(CollectionLookup, ItemsKeepTheirPlaceAsTheCollectionGrows) {
  TPictureCollection images;
  images.Add(Image("First"));
  // The address taken before 200 more adds must still equal the later lookup. This holds only if
  // each item keeps a fixed place while the collection grows.
  TPictureCollectionItem* first = &FindImage(images, "First");
  for (int i = 0; i < 200; ++i)
    images.Add(Image("Item" + std::to_string(i)));
  EXPECT_EQ(&FindImage(images, "first"), first);
  EXPECT_EQ(FindImage(images, "item199").Name, "Item199");
}

}  // namespace
}  // namespace velbrix
