// Decodes pictures on a worker thread of its own, so that a screen built later finds them ready.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

class PictureLoader {
 public:
  PictureLoader() = default;
  // Waits for the picture being decoded, if any, and drops the rest.
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // Queues the file bytes of the picture known as `key`; colour is multiplied by alpha when `premultiply`.
  // Pictures with a side over `maxWidth` x `maxHeight` are refused.
  void add(const std::string& key, const std::string& nameForLog, std::vector<std::uint8_t> bytes,
           bool premultiply, int maxWidth, int maxHeight);
  // Whether `key` is queued, being decoded or decoded and not taken yet.
  bool has(const std::string& key) const;
  // The picture for `key`, waiting for its decoding; false when it could not be decoded.
  bool take(const std::string& key, DecodedPicture& out);
  // Every picture decoded so far and not taken, by key.
  std::map<std::string, DecodedPicture> takeFinished();
  // The keys queued, being decoded or decoded and not taken yet.
  std::vector<std::string> keys() const;
  // Forgets `key`: taken off the queue, or, decoded or being decoded, freed by the worker.
  void drop(const std::string& key);

 private:
  struct Job {
    std::string key, name;
    std::vector<std::uint8_t> bytes;
    bool premultiply;
    int maxWidth, maxHeight;
  };
  void run();
  void decodeQueuedHere();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::string working_;       // the key being decoded now
  bool dropWorking_ = false;  // forget it once decoded
  std::map<std::string, DecodedPicture> finished_;
  std::vector<DecodedPicture> dropped_;  // for the worker to free
  std::map<std::string, bool> failed_;
  bool stopping_ = false;
  std::thread worker_;
  bool decodeHere_ = false;  // no thread could start: add() decodes at once
};

}  // namespace engine
