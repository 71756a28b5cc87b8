// The browser build as a person on a phone meets it: the page served from 127.0.0.1 in
// headless Chromium, touched, turned, hidden and opened again. Readiness comes from the
// game's console lines and its frame count, never from waiting a fixed time.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";

import { serve } from "../../web/serve.mjs";
import { decodePng } from "./png.mjs";
import { kPortrait, kScale, Phone } from "./phone.mjs";

const site = process.env.HH_WEB_SITE;
const output = process.env.HH_WEB_OUTPUT;
assert.ok(site && output, "HH_WEB_SITE (the built page) and HH_WEB_OUTPUT (for screenshots) are set by ctest");
mkdirSync(output, { recursive: true });
const profiles = mkdtempSync(path.join(output, "profiles-"));

let server, url;
before(async () => ({ server, url } = await serve(site, { port: 0 })));
after(() => {
  server.close();
  rmSync(profiles, { recursive: true, force: true });
});

// A point that the interface's (translucent) white covers now: much lighter than before
// in its darkest channel, whatever lay beneath.
const Whitened = (before, after) => Math.min(...after) - Math.min(...before) > 35;

async function screenshot(phone, name) {
  const png = await phone.page.screenshot();
  writeFileSync(path.join(output, name), png);
  return decodePng(png);
}

// CSS pixels round the finger that the joystick may cover.
const kReach = 90;

// A finger's spot with next to no white round it, and the picture there once it has
// stayed as it is for five frames (a turned phone's camera settles; bots walk about).
async function steadySpot(phone, view, name) {
  let last = await screenshot(phone, name);
  for (let attempt = 0; attempt < 40; ++attempt) {
    await phone.waitFrames(5);
    const now = await screenshot(phone, name);
    const spot = clearSpot(now, view);
    if (!spot) continue;
    let changed = 0;
    for (let y = -kReach; y <= kReach; y += 3)
      for (let x = -kReach; x <= kReach; x += 3) {
        const a = last.at((spot.x + x) * kScale, (spot.y + y) * kScale), b = now.at((spot.x + x) * kScale, (spot.y + y) * kScale);
        if (Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 30) ++changed;
      }
    if (changed === 0) return { spot, picture: now };
    last = now;
  }
  throw new Error("found no steady spot without white to touch");
}

// A point of the `view` with next to no white within the joystick's reach (a stone or
// two at most), so that the joystick shows against what lies beneath; null if none.
function clearSpot(picture, view) {
  for (let y = view.height - kReach - 10; y >= kReach + 10; y -= 20)
    for (let x = kReach + 10; x <= view.width - kReach - 10; x += 20) {
      let white = 0, all = 0;
      for (let dy = -kReach; dy <= kReach; dy += 3)
        for (let dx = -kReach; dx <= kReach; dx += 3, ++all)
          if (Math.min(...picture.at((x + dx) * kScale, (y + dy) * kScale)) > 190) ++white;
      if (white <= all / 100) return { x, y };
    }
  return null;
}

// Opens the game and returns once its first frame is drawn.
async function start(phone, query = "") {
  const from = phone.lines.length;
  await phone.page.goto(url + query);
  const first = await phone.waitForLine(/^Web: first frame drawn (\d+) ms/, { from });
  return Number(first.match[1]);
}

// The places the game's window line gives, in device pixels from the top left: "NAME
// at (x, y)" for every button, and the screen they lie on.
function places(line) {
  const out = {};
  for (const m of line.matchAll(/([\w ]+?) at \((\d+), (\d+)\)/g)) out[m[1].trim().replace(/^the /, "")] = { x: +m[2], y: +m[3] };
  const screen = /of (\d+) x (\d+)\)\.$/.exec(line);
  out.screen = { width: +screen[1], height: +screen[2] };
  return out;
}

const kMenu = /^Play: the main menu at level (\d+) with (\d+) gold; /;
const kSettings = /^Play: the settings window: sound (on|off), vibration (on|off); /;

// The next line of that window from `from` on, with its button places.
async function windowLine(phone, pattern, from) {
  const { match, index } = await phone.waitForLine(pattern, { from });
  return { match, index, at: places(match.input) };
}

// The window's line that stands now: the last from `from` on, once there is one.
async function latestWindow(phone, pattern, from = 0) {
  await phone.waitForLine(pattern, { from });
  const index = phone.lines.findLastIndex((l, i) => i >= from && pattern.test(l));
  return { match: pattern.exec(phone.lines[index]), index, at: places(phone.lines[index]) };
}

// A finger's tap on a place the game named (device pixels).
async function tap(phone, at) {
  await phone.touch("touchStart", at.x / kScale, at.y / kScale);
  await phone.waitFrames(2);
  await phone.lift();
}

// The mean colour of a box of `half` device pixels each way round `at`.
function meanColour(picture, at, half = 12) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = -half; y <= half; y += 2)
    for (let x = -half; x <= half; x += 2, ++n) picture.at(at.x + x, at.y + y).forEach((v, i) => i < 3 && (sum[i] += v));
  return sum.map((v) => v / n);
}

// Tells the page it is hidden, as the browser does when a phone goes to its home screen.
function hide(phone) {
  return phone.page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

describe("the game on a phone", () => {
  let phone;
  before(async () => (phone = await Phone.open(path.join(profiles, "phone"))));
  after(() => phone.close());

  test("opens on the main menu at level 1, its loading bar gone and the canvas in device pixels", async (t) => {
    const from = phone.lines.length;
    const ms = await start(phone);
    t.diagnostic(`first frame ${ms} ms after the page began to load`);
    const canvas = phone.linesMatching(/^Web: canvas \d+ x \d+ pixels/).at(-1);
    assert.match(canvas, new RegExp(`^Web: canvas ${kPortrait.width * kScale} x ${kPortrait.height * kScale} pixels`));
    const menu = await windowLine(phone, kMenu, from);
    assert.deepEqual(menu.match.slice(1, 3), ["1", "0"], "a new player: level 1, no gold");
    await phone.page.waitForSelector("#loading.gone", { state: "attached" });
    assert.equal(await phone.page.isVisible("#notice"), false, "no notice: saves are on and WebGL 2 is there");
    const picture = await screenshot(phone, "main-menu.png");
    assert.equal(picture.width, kPortrait.width * kScale);
    const colours = new Set();
    for (let y = 0; y < 20; ++y)
      for (let x = 0; x < 20; ++x) colours.add(picture.at(((x + 0.5) * picture.width) / 20, ((y + 0.5) * picture.height) / 20).join());
    assert.ok(colours.size >= 8, `a drawn island, not a flat fill (${colours.size} colours)`);
    assert.deepEqual(phone.errors, []);
  });

  test("turned to landscape and back, the main menu keeps to the screen's edges", async () => {
    // The interface is laid out on 1080 x 1920 units: on a screen narrower than that it
    // follows the width alone (so the layout fits across), on a wider one it weighs width
    // and height alike. A button anchored to an edge stays as far from that edge in those
    // units, turned or upright, and is drawn there.
    const unit = (w, h) => (w / h < 1080 / 1920 ? w / 1080 : Math.sqrt((w / 1080) * (h / 1920)));
    const inUnits = (place, scale) => Object.fromEntries(Object.entries(place).map(([k, v]) => [k, v / scale]));
    const seen = {};
    for (const c of [{ name: "landscape", viewport: { width: kPortrait.height, height: kPortrait.width } },
                     { name: "portrait", viewport: kPortrait }]) {
      const from = phone.lines.length;
      await phone.page.setViewportSize(c.viewport);
      const size = `${c.viewport.width * kScale} x ${c.viewport.height * kScale}`;
      const { at } = await windowLine(phone, new RegExp(kMenu.source + `.* of ${size}\\)\\.$`), from);
      const picture = await screenshot(phone, `main-menu-${c.name}.png`);
      // The tap-to-play button's body, left of its caption's middle and of the pointing hand.
      const body = { x: at["TAP TO PLAY"].x - 250, y: at["TAP TO PLAY"].y + 50 };
      const scale = unit(at.screen.width, at.screen.height);
      seen[c.name] = {
        play: inUnits({ fromCentre: at["TAP TO PLAY"].x - at.screen.width / 2, fromBottom: at.screen.height - at["TAP TO PLAY"].y }, scale),
        settings: inUnits(at.settings, scale),
        colours: { play: meanColour(picture, body), settings: meanColour(picture, at.settings) },
      };
    }
    const { landscape, portrait } = seen;
    assert.ok(Math.abs(portrait.play.fromCentre) <= 1, `TAP TO PLAY centred: ${JSON.stringify(portrait.play)}`);
    for (const [what, a, b] of [["TAP TO PLAY", landscape.play, portrait.play], ["settings", landscape.settings, portrait.settings]])
      for (const k of Object.keys(a)) assert.ok(Math.abs(a[k] - b[k]) <= 2, `${what}: ${JSON.stringify(a)} turned, ${JSON.stringify(b)} upright`);
    for (const k of ["play", "settings"]) {
      const d = landscape.colours[k].reduce((s, v, i) => s + Math.abs(v - portrait.colours[k][i]), 0);
      assert.ok(d < 30, `${k} drawn alike both ways: ${landscape.colours[k]} and ${portrait.colours[k]}`);
    }
  });

  test("a switch turned in the settings stays turned after a reload and a closed browser", async () => {
    const openSettings = async (since) => {
      const menu = await latestWindow(phone, kMenu, since);
      const from = phone.lines.length;
      await tap(phone, menu.at.settings);
      return windowLine(phone, kSettings, from);
    };
    let settings = await openSettings(0);
    assert.deepEqual(settings.match.slice(1), ["on", "on"], "a new player hears the game");
    // The copy in IndexedDB before the switch turns: the start-up's commit already holds
    // the switch's key (on), so only a newer copy can hold it off.
    const before = (await phone.storedFile("/data/main.kv")) ?? "";
    let from = phone.lines.length;
    await tap(phone, settings.at["sound switch"]);
    settings = await windowLine(phone, kSettings, from);
    assert.deepEqual(settings.match.slice(1), ["off", "on"]);
    const synced = (stored) => stored !== before && stored.includes("isSoundEnabled");
    for (let i = 0; !synced((await phone.storedFile("/data/main.kv")) ?? ""); ++i) {
      assert.ok(i < 100, "the switch reached the save file in IndexedDB within 500 frames");
      await phone.waitFrames(5);
    }

    const reopen = [
      { name: "reload", how: () => phone.page.reload() },
      {
        name: "closed browser",
        how: async () => {
          await phone.close();
          phone = await Phone.open(path.join(profiles, "phone"));
          await phone.page.goto(url);
        },
      },
    ];
    for (const r of reopen) {
      from = phone.lines.length;
      await r.how();
      if (r.name !== "reload") from = 0;
      await phone.waitForLine(/^Web: first frame drawn/, { from });
      settings = await openSettings(from);
      assert.deepEqual(settings.match.slice(1), ["off", "on"], `after a ${r.name} the sound is still off`);
    }
    from = phone.lines.length;
    await tap(phone, settings.at.close);
    await windowLine(phone, kMenu, from);
  });

  test("a tap on TAP TO PLAY starts the level", async () => {
    const menu = await latestWindow(phone, kMenu);
    const from = phone.lines.length;
    await tap(phone, menu.at["TAP TO PLAY"]);
    await phone.waitForLine(/^Play: level 1 begins\./, { from });
    await phone.waitFrames(30);
    await screenshot(phone, "level.png");
  });

  test("a drag steers the character, which picks up items; losing focus mid-drag stops it", async () => {
    const from = phone.lines.length;
    const before = phone.linesMatching(/^Play: the backpack holds (\d+) item/).at(-1);
    const held = before ? Number(/holds (\d+)/.exec(before)[1]) : 0;
    // Up and to the right from the lower middle of the screen: towards the items beside
    // the player's building.
    await phone.drag({ x: 195, y: 600 }, { x: 255, y: 520 });
    await phone.waitForLine(/^Play: the character sets off/, { from });
    let picked = held;
    for (let at = from; picked <= held; ) {
      const line = await phone.waitForLine(/^Play: the backpack holds (\d+) item/, { from: at });
      picked = Number(line.match[1]);
      at = line.index + 1;
    }
    await screenshot(phone, "drag.png");

    const lost = phone.lines.length;
    await phone.page.evaluate(() => window.dispatchEvent(new Event("blur")));
    await phone.waitForLine(/^Web: the page lost focus/, { from: lost });
    // The finger never lifted, yet the character stands within a few frames and stays.
    await phone.waitFrames(12);
    const stood = phone.lines.findIndex((l, i) => i >= lost && /^Play: the character stands at/.test(l));
    assert.ok(stood >= 0, "the character stood within 12 frames of the focus going:\n  " + phone.lines.slice(lost).join("\n  "));
    await phone.waitFrames(12);
    assert.deepEqual(phone.linesMatching(/^Play: the character sets off/, stood), []);
    await phone.lift();
  });

  test("the joystick shows where the finger goes down, held portrait and landscape", async () => {
    const cases = [
      { name: "landscape", viewport: { width: kPortrait.height, height: kPortrait.width } },
      { name: "portrait", viewport: kPortrait },
    ];
    for (const c of cases) {
      const from = phone.lines.length;
      await phone.page.setViewportSize(c.viewport);
      await phone.waitForLine(new RegExp(`^Web: canvas ${c.viewport.width * kScale} x ${c.viewport.height * kScale} pixels`),
                              { from });
      const { spot: finger, picture: untouched } = await steadySpot(phone, c.viewport, `untouched-${c.name}.png`);
      // Down and held still: the joystick appears, and the character stays, so nothing
      // else on the screen moves.
      await phone.touch("touchStart", finger.x, finger.y);
      await phone.waitFrames(3);
      const touched = await screenshot(phone, `joystick-${c.name}.png`);
      await phone.lift();
      assert.equal(touched.width, c.viewport.width * kScale, c.name);
      // What turned white round the finger: the joystick's ring and knob, centred on it.
      let n = 0, sx = 0, sy = 0;
      for (let y = -kReach; y <= kReach; y += 1)
        for (let x = -kReach; x <= kReach; x += 1) {
          const at = [(finger.x + x) * kScale, (finger.y + y) * kScale];
          if (Whitened(untouched.at(...at), touched.at(...at))) ++n, sx += x, sy += y;
        }
      assert.ok(n > 300, `${c.name}: a joystick round the finger at ${JSON.stringify(finger)} (${n} points)`);
      const centre = { x: sx / n, y: sy / n };
      assert.ok(Math.hypot(centre.x, centre.y) < 6,
                `${c.name}: centred ${JSON.stringify(centre)} off the finger at ${JSON.stringify(finger)}`);
    }
  });

  test("what the game writes survives a hidden page and a closed browser", async () => {
    const file = "/data/analytics.jsonl";
    await hide(phone);
    await phone.waitForLine(/^Web: the page is hidden; every touch was let go and the game saved/);
    await phone.page.waitForFunction(() => Module.hhStorage.stored >= 1);
    const kept = await phone.storedFile(file);
    assert.match(kept ?? "", /"level_start"/);

    await phone.close();
    phone = await Phone.open(path.join(profiles, "phone"));
    const from = phone.lines.length;
    await start(phone);
    // A level played again writes its start again.
    const menu = await windowLine(phone, kMenu, from);
    await tap(phone, menu.at["TAP TO PLAY"]);
    await phone.waitForLine(/^Play: level \d+ begins\./, { from });
    await hide(phone);
    await phone.page.waitForFunction(() => Module.hhStorage.stored >= 1);
    const again = await phone.storedFile(file);
    assert.ok(again.startsWith(kept), "the first session's lines are still there");
    assert.ok(again.length > kept.length, "and the second session's follow them");
  });
});

// What the browser lacks, the page says in one line, on the page and in the console.
test("a browser that refuses storage or lacks WebGL 2 gets one clear line", async () => {
  const cases = [
    {
      name: "storage refused",
      initScript: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        };
      },
      line: /^Saves are off: .*SecurityError/,
      plays: true,  // without saving
    },
    {
      name: "no WebGL 2",
      initScript: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
        };
      },
      line: /^Haulhold cannot start: this browser has no WebGL 2/,
      plays: false,
    },
  ];
  for (const c of cases) {
    const phone = await Phone.open(path.join(profiles, c.name.replace(/ /g, "-")), { initScript: c.initScript });
    try {
      await phone.page.goto(url);
      const { match } = await phone.waitForLine(c.line);
      assert.equal(phone.linesMatching(c.line).length, 1, c.name);
      assert.ok(await phone.page.isVisible("#notice"), c.name);
      const shown = await phone.page.textContent("#notice");
      if (c.plays) {
        assert.equal(shown, match.input, c.name);
        await phone.waitForLine(/^Web: first frame drawn/);
        await phone.waitFrames(10);
      } else {
        assert.match(shown, /needs WebGL 2/, c.name);
        assert.equal(await phone.frames(), 0, `${c.name}: nothing runs`);
      }
    } finally {
      await phone.close();
    }
  }
});
