/*
 * Keeps a folder of in-memory files backed by IndexedDB. Mount loads the stored copy and reports
 * through a C callback, and from then on each SyncingFileWriter write starts a copy back. The
 * state both directions share sits in Module.hhStorage, and until a load has succeeded Sync does
 * nothing.
 */
#include "engine/platform/web/browser_storage.h"

#include <emscripten.h>

namespace engine::web {

namespace {

using RawReady = void (*)(void* context, int persisted, const char* error);

struct Pending {
  BrowserStorage::Ready ready;
  void* context;
};

// Takes over the Pending and frees it, so it must run exactly once per Mount. The error becomes a
// std::string here because the script frees its buffer afterwards.
void Loaded(void* pending, int persisted, const char* error) {
  Pending p = *static_cast<Pending*>(pending);
  delete static_cast<Pending*>(pending);
  p.ready(p.context, persisted != 0, error ? error : "");
}

// clang-format off
EM_JS(void, hh_storage_mount, (const char* folder, RawReady ready, void* context), {
  const dir = UTF8ToString(folder);
  Module.hhStorage = { persisted: false, running: false, again: false, stored: 0, warned: false };
  const done = (err) => {
    let text = 0;
    if (err) {
      const s = String(err && err.message ? (err.name ? err.name + ": " : "") + err.message : err);
      const n = lengthBytesUTF8(s) + 1;
      text = _malloc(n);
      stringToUTF8(s, text, n);
    }
    Module.hhStorage.persisted = !err;
    wasmTable.get(ready)(context, err ? 0 : 1, text);
    if (text) _free(text);
  };
  try {
    FS.mkdirTree(dir);
    if (typeof indexedDB == "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
    FS.mount(IDBFS, {}, dir);
    // `true` fills memory from IndexedDB; the sync after a write passes `false` for the other
    // direction.
    FS.syncfs(true, (err) => done(err));
  } catch (e) {
    // The fallback text matters: done takes an empty error for success.
    done(e || "IndexedDB failed");
  }
});

// One copy runs at a time. Three calls during a copy merely set `again`, which leads to a single
// further copy holding all their changes.
EM_JS(void, hh_storage_sync, (), {
  const s = Module.hhStorage;
  if (!s || !s.persisted) return;
  if (s.running) { s.again = true; return; }
  const run = () => {
    s.running = true;
    s.again = false;
    FS.syncfs(false, (err) => {
      s.running = false;
      if (err) {
        // Warns once per run of failures; a success re-arms the warning.
        if (!s.warned) console.warn("Saves: the browser did not keep the last save (" + err + "); the next save tries again.");
        s.warned = true;
      } else {
        s.stored++;
        s.warned = false;
      }
      if (s.again) run();
    });
  };
  run();
});

EM_JS(int, hh_storage_stored, (), { return Module.hhStorage ? Module.hhStorage.stored : 0; });
// clang-format on

}  // namespace

void BrowserStorage::Mount(const std::filesystem::path& folder, Ready ready, void* context) {
  // On the heap because loading can finish after Mount has returned; Loaded deletes it.
  hh_storage_mount(folder.c_str(), &Loaded, new Pending{ready, context});
}

void BrowserStorage::Sync() { hh_storage_sync(); }

int BrowserStorage::Stored() { return hh_storage_stored(); }

void SyncingFileWriter::Write(const std::filesystem::path& file, std::string bytes) {
  // The file must be in memory before the sync starts, and Write returns without waiting for
  // IndexedDB.
  inner_.Write(file, std::move(bytes));
  BrowserStorage::Sync();
}

}  // namespace engine::web
