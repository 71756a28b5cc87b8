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

const isWhite = ([r, g, b]) => r > 240 && g > 240 && b > 240;

async function screenshot(phone, name) {
  const png = await phone.page.screenshot();
  writeFileSync(path.join(output, name), png);
  return decodePng(png);
}

// Opens the game and returns once its first frame is drawn.
async function start(phone, query = "") {
  const from = phone.lines.length;
  await phone.page.goto(url + query);
  const first = await phone.waitForLine(/^Web: first frame drawn (\d+) ms/, { from });
  return Number(first.match[1]);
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

  test("opens with its loading bar gone and the first frame filling the canvas in device pixels", async (t) => {
    const ms = await start(phone);
    t.diagnostic(`first frame ${ms} ms after the page began to load`);
    const canvas = phone.linesMatching(/^Web: canvas \d+ x \d+ pixels/).at(-1);
    assert.match(canvas, new RegExp(`^Web: canvas ${kPortrait.width * kScale} x ${kPortrait.height * kScale} pixels`));
    await phone.page.waitForSelector("#loading.gone", { state: "attached" });
    assert.equal(await phone.page.isVisible("#notice"), false, "no notice: saves are on and WebGL 2 is there");
    const picture = await screenshot(phone, "first-frame.png");
    assert.equal(picture.width, kPortrait.width * kScale);
    const colours = new Set();
    for (let y = 0; y < 20; ++y)
      for (let x = 0; x < 20; ++x) colours.add(picture.at(((x + 0.5) * picture.width) / 20, ((y + 0.5) * picture.height) / 20).join());
    assert.ok(colours.size >= 8, `a drawn island, not a flat fill (${colours.size} colours)`);
    assert.deepEqual(phone.errors, []);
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
    const stood = await phone.waitForLine(/^Play: the character stands at/, { from: lost });
    // The finger never lifted, yet nothing walks on.
    await phone.waitFrames(20);
    assert.deepEqual(phone.linesMatching(/^Play: the character sets off/, stood.index), []);
    await phone.lift();
  });

  test("the joystick stands where the finger went down and leans its way, portrait and landscape", async () => {
    const cases = [
      { name: "landscape", viewport: { width: kPortrait.height, height: kPortrait.width }, finger: { x: 650, y: 330 } },
      { name: "portrait", viewport: kPortrait, finger: { x: 120, y: 700 } },
    ];
    for (const c of cases) {
      const from = phone.lines.length;
      await phone.page.setViewportSize(c.viewport);
      await phone.waitForLine(new RegExp(`^Web: canvas ${c.viewport.width * kScale} x ${c.viewport.height * kScale} pixels`),
                              { from });
      await phone.waitFrames(2);
      const lean = { x: 12, y: -4 };
      await phone.drag(c.finger, { x: c.finger.x + lean.x, y: c.finger.y + lean.y }, 3);
      await phone.waitFrames(3);
      const picture = await screenshot(phone, `joystick-${c.name}.png`);
      await phone.lift();
      assert.equal(picture.width, c.viewport.width * kScale, c.name);
      // The knob: the white disc near the finger, its centre within the ring's reach of
      // where the finger went down and towards where it moved.
      let n = 0, sx = 0, sy = 0;
      for (let y = -90; y <= 90; y += 1)
        for (let x = -90; x <= 90; x += 1)
          if (isWhite(picture.at((c.finger.x + x) * kScale, (c.finger.y + y) * kScale))) ++n, sx += x, sy += y;
      assert.ok(n > 300, `${c.name}: a knob near the finger (${n} white points)`);
      const knob = { x: sx / n, y: sy / n };
      assert.ok(Math.hypot(knob.x, knob.y) < 80, `${c.name}: knob at ${JSON.stringify(knob)} from the finger`);
      assert.ok(knob.x * lean.x + knob.y * lean.y > 0, `${c.name}: knob at ${JSON.stringify(knob)}, leaning ${JSON.stringify(lean)}`);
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
    await start(phone);
    await hide(phone);
    await phone.page.waitForFunction(() => Module.hhStorage.stored >= 1);
    const again = await phone.storedFile(file);
    assert.ok(again.startsWith(kept), "the first session's lines are still there");
    assert.ok(again.length > kept.length, "and the second session's follow them");
  });
});

test("without IndexedDB the page says so in one line and the game runs without saving", async () => {
  const phone = await Phone.open(path.join(profiles, "denied"), {
    initScript: () => {
      IDBFactory.prototype.open = () => {
        throw new DOMException("The user denied permission to access the database.", "SecurityError");
      };
    },
  });
  try {
    await start(phone);
    const lines = phone.linesMatching(/^Saves are off/);
    assert.equal(lines.length, 1, lines.join("\n"));
    assert.match(lines[0], /SecurityError/);
    assert.equal(await phone.page.textContent("#notice"), lines[0]);
    assert.ok(await phone.page.isVisible("#notice"));
    await phone.waitFrames(10);
  } finally {
    await phone.close();
  }
});
