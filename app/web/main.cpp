// haulhold in the browser: the page's entry. The data folder comes out of IndexedDB
// first, then the driver opens WebGL 2 on the canvas, the scene is built and the
// browser runs the frames. The page's address may choose the scene like the desktop's
// --scene and --autoplay: index.html?scene=level:meadow&autoplay.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/scenes/scene_catalog.h"
#include "app/web/play_report.h"
#include "engine/core/log.h"
#include "engine/platform/web/browser_storage.h"
#include "engine/platform/web/console_log.h"
#include "engine/platform/web/driver.h"
#include "engine/platform/web/page_notice.h"
#include "engine/storage/storage_module.h"
#include "save/kovo.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kAssetsFolder = "/assets";  // packed into the page's data file

// clang-format off
// The value of `name` in the page's query ("" when absent, "1" when given bare).
EM_JS(char*, hh_query_value, (const char* name), {
  const params = new URLSearchParams(location.search);
  const key = UTF8ToString(name);
  if (!params.has(key)) return 0;
  const value = params.get(key) || "1";
  const n = lengthBytesUTF8(value) + 1;
  const p = _malloc(n);
  stringToUTF8(value, p, n);
  return p;
});
// clang-format on

std::string Query(const char* name) {
  char* value = hh_query_value(name);
  if (!value) return "";
  std::string out(value);
  free(value);
  return out;
}

void Fail(const std::string& line) {
  engine::Log::Error(line);
  engine::web::ShowPageNotice(line);
}

// A hidden page may never come back: what the game has not written yet goes now.
void SaveNow(engine::Scene& scene) {
  Halvory::Kovo::Kovo::CommitOnQuit();
  scene.Module<engine::Storage>().Preferences().Flush();
  engine::web::BrowserStorage::Sync();
}

void Start(void*, bool persisted, const std::string& error) {
  if (!persisted) {
    std::string line = "Saves are off: the browser would not open its storage (" + error +
                       "); the game runs, but its progress goes when the page closes.";
    engine::Log::Warning(line);
    engine::web::ShowPageNotice(line);
  }
  engine::web::DriverConfig config;
  config.onHidden = SaveNow;
  if (!Query("stats").empty()) config.reportEvery = 5;
  std::string why;
  std::unique_ptr<engine::web::Driver> driver = engine::web::Driver::Open(config, &why);
  if (!driver) return Fail("Haulhold cannot start: " + why + ".");
  engine::Scene& scene = driver->scene();
  scene.AddModule<engine::Storage>(kDataFolder, std::make_unique<engine::web::SyncingFileWriter>());

  std::string choice = Query("scene");
  if (choice.empty()) choice = haulhold::scenes::kDefaultScene;
  std::string_view argument;
  const haulhold::scenes::SceneEntry* entry = haulhold::scenes::Find(choice, argument);
  if (!entry) return Fail("Haulhold cannot start: there is no scene '" + choice + "'.");
  haulhold::scenes::SceneRequest request{argument, !Query("autoplay").empty(), kAssetsFolder};
  if (!entry->build(scene, request, why)) return Fail("Haulhold cannot start: " + why);
  scene.CreateObject("PlayReport").AddComponent<haulhold::web::PlayReport>();
  engine::Log::Info("Web: the scene '" + choice + "' is built; the browser runs its frames.");
  engine::web::Driver::Run(std::move(driver));
}

}  // namespace

int main() {
  engine::web::SendLogToConsole();
  if (!Query("verbose").empty()) engine::Log::SetTerminalLevel(engine::LogLevel::Debug);
  engine::web::BrowserStorage::Mount(kDataFolder, &Start, nullptr);
  return 0;  // the page lives on: the storage's callback starts the game
}
