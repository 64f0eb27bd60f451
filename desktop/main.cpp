#include <cstdio>

#include "GameConfig.h"

int main() {
  std::printf("%s %s\n", GameConfig::displayName(), GameConfig::version());
  return 0;
}
