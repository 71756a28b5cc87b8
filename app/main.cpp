#include <cstdio>

#include "engine/platform/headless/driver.h"

int main() {
  engine::headless::Driver driver;
  driver.RunFrames(10);
  std::printf("ran %d frames\n", driver.FramesRun());
  return 0;
}
