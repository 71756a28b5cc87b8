/*
 * Turns a choice such as "items:500" into the function that builds that scene. Find and List read
 * one table, so an entry added there can be chosen and is listed at once. Find splits off the
 * argument but does not judge it; the builder does, and answers a bad one with false and a message
 * in `error`. The game and level builders can also fail later, while loading their data or
 * building from it.
 */
#include "app/scenes/scene_catalog.h"

#include <charconv>

#include "scene/sandbox.h"

namespace haulhold::scenes {

namespace {

// The whole text has to be the number: "12x" stops before the x and fails, and so does empty text.
// `count` may have been overwritten even then, so use it only after true.
bool ParseCount(std::string_view text, int& count) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  return ec == std::errc() && ptr == text.data() + text.size() && count >= 0 && count <= 1000000;
}

std::vector<SceneEntry> MakeCatalog() {
  std::vector<SceneEntry> c;
  c.push_back({"game", "the game: the main menu, the levels, their result windows, the chests (the default)",
               [](engine::Scene& scene, const SceneRequest& request, std::string& error) {
                 if (!request.argument.empty()) {
                   error = "the game takes no argument";
                   return false;
                 }
                 return BuildGame(scene, request, error);
               }});
  c.push_back({"level", "one level template played to its end (level:NAME; level:list names them)", BuildLevel});
  c.push_back({"sandbox", "the island, a character to steer that stacks the items it runs over (sandbox:N items, 200)",
               [](engine::Scene& scene, const SceneRequest& request, std::string& error) {
                 std::string_view argument = request.argument;
                 SandboxOptions options;
                 options.autopilot = request.autoplay;
                 if (!argument.empty() && !ParseCount(argument, options.items)) {
                   error = "sandbox expects a count of items from 0 to 1000000, not '" + std::string(argument) + "'";
                   return false;
                 }
                 BuildSandbox(scene, options);
                 return true;
               }});
  c.push_back({"gallery", "every material, particles, sprites, a price tag and the interface",
               [](engine::Scene& scene, const SceneRequest& request, std::string& error) {
                 if (!request.argument.empty()) {
                   error = "the gallery takes no argument";
                   return false;
                 }
                 BuildGallery(scene);
                 return true;
               }});
  c.push_back({"items", "N resource items with their rings (items:N, 200 by default), for --stats",
               [](engine::Scene& scene, const SceneRequest& request, std::string& error) {
                 std::string_view argument = request.argument;
                 // Stays 200 for both "items" and "items:", since Find gives an empty argument for
                 // either.
                 int count = 200;
                 if (!argument.empty()) {
                   auto [ptr, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), count);
                   if (ec != std::errc() || ptr != argument.data() + argument.size() || count < 1 || count > 1000000) {
                     error = "items expects a count from 1 to 1000000, not '" + std::string(argument) + "'";
                     return false;
                   }
                 }
                 BuildItems(scene, count);
                 return true;
               }});
  return c;
}

}  // namespace

// Built on the first call and constant from then on, so the pointers Find returns stay valid until
// the program ends.
const std::vector<SceneEntry>& Catalog() {
  static const std::vector<SceneEntry> catalog = MakeCatalog();
  return catalog;
}

// `argument` is a view into `choice`, whose text has to outlive it, and it is set even when no
// scene matches. The first colon splits, so "level:a:b" asks for "a:b". Without a colon the
// argument is empty; the test is needed because npos + 1 wraps to 0 and would return the whole
// choice.
const SceneEntry* Find(std::string_view choice, std::string_view& argument) {
  size_t colon = choice.find(':');
  std::string_view name = choice.substr(0, colon);
  argument = colon == std::string_view::npos ? std::string_view() : choice.substr(colon + 1);
  for (const SceneEntry& e : Catalog())
    if (e.name == name) return &e;
  return nullptr;
}

std::string List() {
  std::string out;
  // Summaries line up at ten columns: "game" gets six spaces. A name of ten or more gets one, as
  // the unsigned subtraction would wrap for a longer name.
  for (const SceneEntry& e : Catalog()) out += "  " + e.name + std::string(e.name.size() < 10 ? 10 - e.name.size() : 1, ' ') + e.summary + "\n";
  return out;
}

}  // namespace haulhold::scenes
