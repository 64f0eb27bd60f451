// Examines the log server's answers: the status line always, failures and non-zero result codes too.
#pragma once

#include "engine/core/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class StatisticsLogHttpRequestCallback : public engine::Ref {
 public:
  // The one shared instance, created on first use and kept until the process ends.
  static StatisticsLogHttpRequestCallback* shared();

  // Logs the response; a server result code other than 0 is an assertion line. Engine thread only.
  void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
};
