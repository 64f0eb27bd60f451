/*
 * Uses an object that counts its live instances to show when the last reference goes, by an
 * autorelease pool clear or a RefPtr leaving scope.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

struct Counted : engine::Ref {
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  ~Counted() override { --*alive_; }
  int* alive_;
};

TEST(RefTest, AutoreleaseFreesWhatNobodyKeptAtTheEndOfTheFrame) {
  int alive = 0;
  auto* dropped = new Counted(&alive);
  dropped->autorelease();
  auto* kept = new Counted(&alive);
  kept->autorelease();
  kept->retain();
  EXPECT_EQ(alive, 2);
  engine::AutoreleasePool::getInstance().clear();
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(alive, 0);
}

TEST(RefTest, RefPtrHoldsOneReference) {
  int alive = 0;
  auto* object = new Counted(&alive);
  {
    engine::RefPtr<Counted> a(object);
    engine::RefPtr<Counted> b = a;
    // One reference from new and one per RefPtr; after the release below, the block's end drops
    // the last two.
    EXPECT_EQ(object->getReferenceCount(), 3u);
    object->release();
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
