/*
 * Hands a line of text to the page's Module.showNotice function, and does nothing when the page
 * defines none.
 */
#include "engine/platform/web/page_notice.h"

#include <emscripten.h>

namespace engine::web {

namespace {
// clang-format off
EM_JS(void, hh_show_notice, (const char* line), {
  if (typeof Module.showNotice == "function") Module.showNotice(UTF8ToString(line));
});
// clang-format on
}  // namespace

void ShowPageNotice(const std::string& line) { hh_show_notice(line.c_str()); }

}  // namespace engine::web
