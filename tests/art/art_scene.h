#pragma once
// A headless scene with the art library, stepped at 1/64 s.
#include "art/art_library.h"
#include "engine/platform/headless/driver.h"

namespace art_test {

struct ArtScene {
  ArtScene() : art(haulhold::ArtLibrary::Of(driver.scene())) {}
  engine::Scene& scene() { return driver.scene(); }
  engine::headless::Driver driver;
  haulhold::ArtLibrary& art;
};

}  // namespace art_test
