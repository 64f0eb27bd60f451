// One worker thread, started on the first picture queued, decoding in the order queued.
#include "PictureLoader.h"

#include <utility>

namespace engine {

PictureLoader::~PictureLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep. The join below keeps the members alive until the worker is done with them.
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PictureLoader::add(const std::string& key, const std::string& nameForLog,
                        std::vector<std::uint8_t> bytes, bool premultiply, int maxWidth, int maxHeight) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(Job{key, nameForLog, std::move(bytes), premultiply, maxWidth, maxHeight});
    // The job is queued before the thread starts, and the new thread waits for the mutex held
    // here.
    if (!worker_.joinable() && !decodeHere_) {
      try {
        worker_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        // A build without threads (the browser's) decodes on the caller's thread instead.
        decodeHere_ = true;
      }
    }
  }
  if (decodeHere_) decodeQueuedHere();
  changed_.notify_all();
}

// Takes the place of run() when no thread could start, which includes freeing dropped pictures.
// The lock is let go during each decode.
void PictureLoader::decodeQueuedHere() {
  std::unique_lock<std::mutex> lock(mutex_);
  dropped_.clear();
  while (!queue_.empty()) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    DecodedPicture picture;
    const bool ok = Texture2D::decodeImageData(job.bytes, job.name, job.maxWidth, job.maxHeight, picture);
    if (ok && job.premultiply) Texture2D::premultiplyDecoded(picture);
    lock.lock();
    if (ok)
      finished_[job.key] = std::move(picture);
    else
      failed_[job.key] = true;
  }
}

bool PictureLoader::has(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A failed key counts too, until take(), takeFinished() or drop() forgets it.
  if (working_ == key || finished_.count(key) || failed_.count(key)) return true;
  for (const Job& job : queue_)
    if (job.key == key) return true;
  return false;
}

bool PictureLoader::take(const std::string& key, DecodedPicture& out) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits only while the key is queued or being decoded. A key that is nowhere, or is dropped from
  // the queue during the wait, ends it and take() returns false.
  changed_.wait(lock, [&] {
    if (finished_.count(key) || failed_.count(key)) return true;
    if (working_ == key) return false;
    for (const Job& job : queue_)
      if (job.key == key) return false;
    return true;  // never queued
  });
  failed_.erase(key);
  auto found = finished_.find(key);
  if (found == finished_.end()) return false;
  out = std::move(found->second);
  finished_.erase(found);
  return true;
}

std::map<std::string, DecodedPicture> PictureLoader::takeFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  failed_.clear();
  // The whole map is handed over in one step, without copying pixels under the lock.
  return std::exchange(finished_, {});
}

std::vector<std::string> PictureLoader::keys() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> keys;
  for (const Job& job : queue_) keys.push_back(job.key);
  // Failed keys and one marked for dropping are left out.
  if (!working_.empty() && !dropWorking_) keys.push_back(working_);
  for (const auto& entry : finished_) keys.push_back(entry.first);
  return keys;
}

// A decode under way cannot be stopped, so it is only flagged and run() discards the result. The
// notify wakes the worker to free a finished picture, and a take() waiting on a key that was still
// queued.
void PictureLoader::drop(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = queue_.begin(); it != queue_.end();) it = it->key == key ? queue_.erase(it) : it + 1;
  if (working_ == key) dropWorking_ = true;
  auto found = finished_.find(key);
  if (found != finished_.end()) {
    dropped_.push_back(std::move(found->second));
    finished_.erase(found);
  }
  failed_.erase(key);
  changed_.notify_all();
}

// Holds the lock except while decoding or freeing, so the other methods are not kept waiting by
// that work. Dropped pictures are freed before the next decode starts.
void PictureLoader::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty() || !dropped_.empty(); });
    if (stopping_) return;
    if (!dropped_.empty()) {
      // Freed here: giving a few large pictures back to the system would cost the engine thread a frame's
      // time.
      std::vector<DecodedPicture> freeing = std::exchange(dropped_, {});
      lock.unlock();
      freeing.clear();
      lock.lock();
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, so has() and take() find the key in one place or the
    // other.
    working_ = job.key;
    lock.unlock();
    DecodedPicture picture;
    const bool ok = Texture2D::decodeImageData(job.bytes, job.name, job.maxWidth, job.maxHeight, picture);
    if (ok && job.premultiply) Texture2D::premultiplyDecoded(picture);
    lock.lock();
    working_.clear();
    // The exchange also clears the flag, so it applies to this job and not to the next.
    if (std::exchange(dropWorking_, false))
      dropped_.push_back(std::move(picture));
    else if (ok)
      finished_[job.key] = std::move(picture);
    else
      failed_[job.key] = true;
    changed_.notify_all();
  }
}

}  // namespace engine
