// A phone in headless Chromium (Debian's), as a person holds one: 390 x 844 CSS pixels
// at 3 device pixels each, touch, the mobile viewport. Its profile lives in a folder of
// its own, so IndexedDB outlives the browser when it is opened again on that folder.
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import path from "node:path";

const modules = process.env.HH_NODE_MODULES;
if (!modules) throw new Error("HH_NODE_MODULES names the folder that holds playwright-core (scripts/install-deps)");
const { chromium } = createRequire(path.join(modules, "/"))("playwright-core");

export const kPortrait = { width: 390, height: 844 };
export const kScale = 3;

function chromiumPath() {
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("no chromium on the PATH (scripts/install-deps installs Debian's)");
  }
}

export class Phone {
  // Opens the browser on `profile` (a folder) with one page, its console collected.
  static async open(profile, { initScript } = {}) {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      // As root Chromium needs --no-sandbox; sound may start before a touch.
      args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
      viewport: kPortrait,
      deviceScaleFactor: kScale,
      hasTouch: true,
      isMobile: true,
    });
    const phone = new Phone(context, context.pages()[0] || (await context.newPage()));
    if (initScript) await phone.page.addInitScript(initScript);
    return phone;
  }

  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.lines = [];
    this.waiters = [];
    this.errors = [];
    page.on("console", (message) => this.take(message.text()));
    page.on("pageerror", (error) => this.errors.push(error.message));
  }

  take(text) {
    this.lines.push(text);
    for (const w of [...this.waiters]) w.check();
  }

  // The first console line from line `from` on that matches `pattern`; `seconds` only
  // guards against a page that never says it.
  waitForLine(pattern, { from = 0, seconds = 60 } = {}) {
    return new Promise((resolve, reject) => {
      const waiter = {
        check: () => {
          for (let i = from; i < this.lines.length; ++i) {
            const m = pattern.exec(this.lines[i]);
            if (m) {
              clearTimeout(waiter.timer);
              this.waiters.splice(this.waiters.indexOf(waiter), 1);
              resolve({ match: m, index: i });
              return;
            }
          }
        },
      };
      waiter.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        reject(new Error(`no console line matched ${pattern} within ${seconds} s; the page said:\n  ` +
                         this.lines.slice(from).join("\n  ")));
      }, seconds * 1000);
      this.waiters.push(waiter);
      waiter.check();
    });
  }

  // Lines from `from` on that match.
  linesMatching(pattern, from = 0) { return this.lines.slice(from).filter((l) => pattern.test(l)); }

  frames() { return this.page.evaluate(() => (window.Module && Module.hhFrames) || 0); }
  // Returns once the game has drawn `count` more frames.
  async waitFrames(count) {
    const target = (await this.frames()) + count;
    await this.page.waitForFunction((n) => window.Module && Module.hhFrames >= n, target, { timeout: 120000 });
  }

  async touch(type, x, y) {
    if (!this.cdp) this.cdp = await this.context.newCDPSession(this.page);
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchEnd" || type === "touchCancel" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4 }],
    });
  }
  // A finger down at `from`, moved to `to` in a few steps, and held there.
  async drag(from, to, steps = 6) {
    await this.touch("touchStart", from.x, from.y);
    for (let i = 1; i <= steps; ++i)
      await this.touch("touchMove", from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
  }
  lift() { return this.touch("touchEnd"); }

  // The contents of `file` (a path in the game's data folder) as IndexedDB holds them,
  // or null: what survives the page.
  storedFile(file) {
    return this.page.evaluate((name) => new Promise((resolve, reject) => {
      const request = indexedDB.open("/data");
      request.onerror = () => reject(new Error(String(request.error)));
      request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains("FILE_DATA")) {
          db.close();
          return resolve(null);
        }
        const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get(name);
        get.onsuccess = () => {
          db.close();
          resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
        };
        get.onerror = () => {
          db.close();
          reject(new Error(String(get.error)));
        };
      };
    }), file);
  }

  close() { return this.context.close(); }
}
