/*
 * Counts the holders of an object and deletes it when the count reaches zero. The pool puts a
 * release off until clear(), taking no reference of its own.
 */
#include "engine/core/Ref.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
  ENGINE_ASSERT(referenceCount_ > 0, "retain of a freed object");
  ++referenceCount_;
}

void Ref::release() {
  ENGINE_ASSERT(referenceCount_ > 0, "release of a freed object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().addObject(this);
  return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

// The swap makes an object added by a destructor during the loop wait for the next clear instead
// of growing the vector being walked.
void AutoreleasePool::clear() {
  std::vector<Ref*> releasing;
  releasing.swap(objects_);
  for (Ref* object : releasing) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
