// The names the engine files things under for the application it runs: set by the application
// before it starts the engine (before the first log line or file access), read by the file layer
// and the log. The engine itself knows no product.
#pragma once

#include <string>

namespace engine {

struct ApplicationName {
  std::string dataFolder = "app";  // the data directory's name under the user's data home
  std::string logTag = "app";      // the tag of the phone's system log
  std::string dataDirVariable;     // the environment variable that names the data directory; "" for none
};

void setApplicationName(const ApplicationName& name);
// What was set; the defaults above until then.
const ApplicationName& applicationName();

}  // namespace engine
