// The web build's transfer worker: a page sends its event log from its own script with the
// browser's fetch (web/shell/bridge.js), so no native transfers run and every enqueue fails,
// as the curl worker's do without a multi handle.
#include "../HttpWorker.h"

namespace engine {

HttpClient::Worker::Worker(std::shared_ptr<HttpOutbox> outbox) : outbox_(std::move(outbox)) {}

HttpClient::Worker::~Worker() = default;

bool HttpClient::Worker::enqueue(const HttpJob&, std::size_t) { return false; }

std::vector<HttpResponse*> HttpClient::Worker::stop() { return {}; }

}  // namespace engine
