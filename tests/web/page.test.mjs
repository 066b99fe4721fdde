// The page in headless Chromium, served from 127.0.0.1 by this test as scripts/serve serves it
// (compressed): it draws the menu, a click opens a level, holding Up plays it, the canvas shows
// the level, the music is not silent, and nothing goes wrong on the way; a room that cannot be
// played leads back to the menu; LIFE's stored solution reaches the finish screen and the menu
// shows the win; a death in practice is back at the checkpoint; the pause screen's controls work;
// a gamepad plays; the calibration proposes the taps' offset; the music keeps in step after a
// stall; the beat pulses; the cut fonts hold every character drawn; an address with `at` begins
// a level part-way, or shows why it cannot. Also reports the bytes the page transferred and how
// long it takes to show.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { charactersOf } from "./font_characters.mjs";
import { serveSite } from "./site_server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.RITMO_SITE ?? path.join(root, "build-web/site");
const modules = process.env.RITMO_NODE_MODULES ?? path.join(root, "build-web/npm/node_modules");
const { chromium } = createRequire(path.join(modules, "/"))("playwright-core");

let server, origin, browser;
const served = new Map(); // path -> bytes sent

before(async () => {
  server = await serveSite(site, { onSent: (file, bytes) => served.set(file, bytes) });
  origin = server.origin;
  const executablePath = process.env.CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  browser = await chromium.launch({
    executablePath,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync",
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Distinct colours (to 4 bits a channel) in the canvas, and the share of pixels unlike the
// top-left one.
function canvasVariety(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("game");
    const probe = new OffscreenCanvas(canvas.width, canvas.height).getContext("2d");
    probe.drawImage(canvas, 0, 0);
    const d = probe.getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = new Set();
    let unlike = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 24) unlike++;
    }
    return { colours: colours.size, unlike: unlike / (d.length / 4) };
  });
}

test("the page shows the menu, opens a level on a click and plays it with music", async (t) => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const faults = [];
  page.on("pageerror", (e) => faults.push(`page error: ${e.message}`));
  page.on("console", (m) => m.type() === "error" && faults.push(`console: ${m.text()}`));
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  const loadMs = await page.evaluate(() => window.ritmo.stats.loadMs);
  assert.equal(await page.evaluate(() => window.ritmo.stats.room), "MENU_01");
  const menu = await canvasVariety(page);
  assert.ok(menu.colours > 20 && menu.unlike > 0.1, `the menu looks blank: ${JSON.stringify(menu)}`);

  await openFromMenu(page, "FACIL_01", "LIFE");

  await page.keyboard.down("ArrowUp");
  const before = await page.evaluate(() => ({ ...window.ritmo.stats }));
  await page.waitForTimeout(1500);
  const held = await page.evaluate(() => ({ ...window.ritmo.stats }));
  await page.keyboard.up("ArrowUp");
  assert.ok(held.steps - before.steps >= 20, `the game stepped ${held.steps - before.steps} times in 1.5 s`);
  assert.ok(held.framesDrawn - before.framesDrawn >= 10, "frames are not being drawn");
  assert.equal(held.room, "LIFE");
  assert.ok(held.sprites > 20, `a level draws far more than ${held.sprites} sprites`);
  const level = await canvasVariety(page);
  assert.ok(level.colours > 20 && level.unlike > 0.1, `the level looks blank: ${JSON.stringify(level)}`);
  await page.screenshot({ path: path.join(site, "..", "page-test-level.png") });

  // The level's track, as the page would play it, rendered offline.
  const energy = await page.evaluate(async () => {
    const { music } = window.ritmo;
    const [sound] = [...music.wanted.keys()];
    if (sound === undefined) return { fault: "the level asked for no music" };
    for (let waited = 0; !music.buffers[sound] && waited < 30000; waited += 100)
      await new Promise((resolve) => setTimeout(resolve, 100));
    return { sound, rms: await music.energy(sound, 4) };
  });
  assert.ok(!energy.fault, energy.fault);
  assert.ok(energy.rms > 0.01, `the level's music is silent: ${JSON.stringify(energy)}`);
  assert.deepEqual(faults, []);
  // The stored solutions are for a start part-way alone.
  assert.deepEqual([...served.keys()].filter((p) => p.startsWith("replays/")), []);

  const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
  const total = [...served.values()].reduce((a, b) => a + b, 0);
  const by = (test) => [...served].filter(([p]) => test(p)).reduce((a, [, b]) => a + b, 0);
  t.diagnostic(`page: ${kib(total)} transferred (wasm ${kib(by((p) => p.endsWith(".wasm")))}, ` +
    `scripts and page ${kib(by((p) => /\.(js|html|css)$/.test(p)))}, rooms ${kib(by((p) => p.startsWith("rooms")))}, ` +
    `fonts ${kib(by((p) => p.startsWith("fonts")))}, scores ${kib(by((p) => p.startsWith("music")))}); ` +
    `first menu frame ${loadMs.toFixed(0)} ms after navigation; music rms ${energy.rms.toFixed(3)}`);
  await page.close();
});

// Where on the page the menu button drawn with `image` is.
async function buttonOnPage(page, image) {
  const button = await page.evaluate((name) => {
    const { game } = window.ritmo;
    const id = game.art.id(name), art = game.art.images[id];
    const f = game.core.shown(1);
    for (let at = 6 + 7 * f[4], i = 0; i < f[5]; i++, at += 13)
      if (f[at] === id) return { x: f[at + 2] + art.width / 2, y: f[at + 3] + art.height / 2 };
    return null;
  }, image);
  assert.ok(button, `the menu has no ${image} button`);
  const box = await page.locator("#game").boundingBox();
  return { x: box.x + (button.x * box.width) / 1280, y: box.y + (button.y * box.height) / 720 };
}

// Clicks (or, on a touch screen, taps) the menu button drawn with `image` and waits for the room
// it opens.
async function openFromMenu(page, image, room, { touch = false } = {}) {
  const { x, y } = await buttonOnPage(page, image);
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await page.waitForFunction((room) => window.ritmo.stats.room === room, room, { timeout: 10000 });
}

test("on a touch screen a tap opens a level and a tap in it is the avatar's action", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  const faults = [];
  page.on("pageerror", (e) => faults.push(`page error: ${e.message}`));
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  await openFromMenu(page, "FACIL_01", "LIFE", { touch: true });
  // The avatar rests on the floor; a tap makes it jump, so its height changes within a second.
  const box = await page.locator("#game").boundingBox();
  const avatarY = () =>
    page.evaluate(() => {
      const { game } = window.ritmo;
      const id = game.art.id("NORMAL"), f = game.core.shown(1);
      for (let at = 6 + 7 * f[4], i = 0; i < f[5]; i++, at += 13) if (f[at] === id) return f[at + 3];
      return null;
    });
  await page.waitForTimeout(300);
  const resting = await avatarY();
  assert.notEqual(resting, null, "no avatar in LIFE");
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  let lowest = resting;
  for (let i = 0; i < 20; i++) {
    await page.waitForTimeout(50);
    lowest = Math.min(lowest, (await avatarY()) ?? lowest);
  }
  assert.ok(lowest < resting - 20, `a tap did not lift the avatar: from ${resting} to ${lowest}`);
  // The touch screen's pause button brings the pause screen, whose buttons take taps.
  await page.locator("#pause").tap();
  assert.equal(await page.evaluate(() => window.ritmo.game.paused), true);
  await page.getByRole("button", { name: "Resume" }).tap();
  assert.equal(await page.evaluate(() => window.ritmo.game.paused), false);
  assert.equal(await page.locator("#pause-menu").isVisible(), false);
  assert.deepEqual(faults, []);
  await context.close();
});

test("the page keeps only the last few tracks wanted and makes a dropped one again", async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const faults = [];
  page.on("pageerror", (e) => faults.push(`page error: ${e.message}`));
  page.on("console", (m) => m.type() === "error" && faults.push(`console: ${m.text()}`));
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  const held = () => page.evaluate(() => window.ritmo.music.buffers.flatMap((b, sound) => (b ? [sound] : [])));
  assert.deepEqual(await held(), [], "the menu wants no track, so none should be made");

  // Four levels with four tracks, then the first again: its track is the one let go by then.
  const visits = [["FACIL_01", "LIFE"], ["object90", "FADE"], ["DIFICIL_02", "LIFT"], ["INSANO_01", "ESPECTRE"],
    ["FACIL_01", "LIFE"]];
  const tracks = [];
  for (const [image, room] of visits) {
    await openFromMenu(page, image, room);
    const sound = await page.evaluate(async () => {
      const { music } = window.ritmo;
      const [wanted] = [...music.wanted.keys()];
      for (let waited = 0; !music.voices.has(wanted) && waited < 30000; waited += 50)
        await new Promise((resolve) => setTimeout(resolve, 50));
      return music.voices.has(wanted) ? wanted : null;
    });
    assert.notEqual(sound, null, `${room}'s track does not play`);
    tracks.push({ room, sound, held: await held() });
    await page.keyboard.down("Backspace");
    await page.waitForFunction(() => window.ritmo.stats.room === "MENU_01", null, { timeout: 10000 });
    await page.keyboard.up("Backspace");
  }
  const report = JSON.stringify(tracks);
  for (const { held } of tracks) assert.ok(held.length <= 3, `more than 3 tracks held: ${report}`);
  const [life, fade, lift, espectre] = tracks.map((t) => t.sound);
  assert.equal(new Set([life, fade, lift, espectre]).size, 4, `the four levels share tracks: ${report}`);
  assert.deepEqual(tracks[3].held.toSorted(), [fade, lift, espectre].toSorted(), report);
  assert.deepEqual(tracks[4].held.toSorted(), [lift, espectre, life].toSorted(), report);
  assert.deepEqual(faults, []);
  await page.close();
});

test("a level's track is made while the pointer rests on its button, before the level opens", async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  const { x, y } = await buttonOnPage(page, "FACIL_01");
  await page.mouse.move(x, y);
  await page.waitForFunction(() => window.ritmo.music.buffers.some((b) => b), null, { timeout: 30000 });
  const ready = await page.evaluate(() => window.ritmo.music.buffers.flatMap((b, sound) => (b ? [sound] : [])));
  await page.mouse.click(x, y);
  await page.waitForFunction(() => window.ritmo.stats.room === "LIFE", null, { timeout: 10000 });
  const wanted = await page.evaluate(() => [...window.ritmo.music.wanted.keys()]);
  assert.deepEqual(wanted, ready, "the track made ready is not the one LIFE plays");
  // Ready before the level: it plays from the level's first step.
  assert.ok(await page.evaluate((sound) => window.ritmo.music.voices.has(sound), wanted[0]));
  await page.close();
});

test("a room named by 100 kB in the address is named cut, and its fault stays on the canvas", async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(`${origin}/?start=${"W".repeat(100_000)}`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  const w100 = "W".repeat(100);
  assert.equal(await page.evaluate(() => window.ritmo.game.fault),
    `cannot start room '${w100}…': the game has no room '${w100}…' (no file rooms/${w100}….tmj)`);
  // The fault screen writes light text on a dark screen: none of it may reach a side of the canvas.
  const lit = await page.evaluate(() => {
    const canvas = document.getElementById("game");
    const probe = new OffscreenCanvas(canvas.width, canvas.height).getContext("2d");
    probe.drawImage(canvas, 0, 0);
    let count = 0;
    for (const x of [0, canvas.width - 8]) {
      const d = probe.getImageData(x, 0, 8, canvas.height).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 300) count++;
    }
    return count;
  });
  assert.equal(lit, 0, "the fault's text runs off the canvas");
  await page.close();
});

// A room that cannot be read, opened from the menu: the fault screen with its BACK button, then
// Backspace or a click on BACK begins a new game in the menu, which goes on stepping (and the
// room still cannot be played).
test("a room that cannot be played leads back to the menu by Backspace or its BACK button", async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const faults = [];
  page.on("pageerror", (e) => faults.push(`page error: ${e.message}`));
  await page.route("**/rooms.json", async (route) => {
    const response = await route.fetch();
    const rooms = await response.json();
    rooms.LIFE = '{"width": 400, "layers": [';
    await route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(rooms) });
  });
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  const box = await page.locator("#game").boundingBox();
  const onPage = (x, y) => [box.x + (x * box.width) / 1280, box.y + (y * box.height) / 720];
  const ways = [
    ["Backspace", () => page.keyboard.press("Backspace")],
    ["BACK clicked", () => page.mouse.click(...onPage(640, 498))],
  ];
  for (const [way, back] of ways) {
    const { x, y } = await buttonOnPage(page, "FACIL_01");
    await page.mouse.click(x, y);
    await page.waitForFunction(() => window.ritmo.game.fault !== null, null, { timeout: 10000 });
    assert.match(await page.evaluate(() => window.ritmo.game.fault), /LIFE/, way);
    // The BACK button's fill, beside its label, once a frame has drawn the fault screen.
    const drawn = await page.evaluate(() => window.ritmo.stats.framesDrawn);
    await page.waitForFunction((drawn) => window.ritmo.stats.framesDrawn > drawn, drawn);
    const fill = await page.evaluate(() => [
      ...document.getElementById("game").getContext("2d").getImageData(552, 480, 1, 1).data,
    ]);
    assert.deepEqual(fill, [44, 48, 84, 255], `${way}: no BACK button on the fault screen`);
    await back();
    await page.waitForFunction(() => !window.ritmo.game.fault && window.ritmo.stats.room === "MENU_01", null,
      { timeout: 10000 });
    const steps = await page.evaluate(() => window.ritmo.stats.steps);
    await page.waitForFunction((steps) => window.ritmo.stats.steps > steps + 5, steps, { timeout: 10000 });
  }
  assert.deepEqual(faults, []);
  await page.close();
});

// A fresh page at `query`, its first frame drawn, and the faults it reports.
async function openPage(query = "") {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const faults = [];
  page.on("pageerror", (e) => faults.push(`page error: ${e.message}`));
  page.on("console", (m) => m.type() === "error" && faults.push(`console: ${m.text()}`));
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  return { page, faults };
}

// Waits until the page has drawn another frame, so that what it shows is up to date.
async function nextFrame(page) {
  const drawn = await page.evaluate(() => window.ritmo.stats.framesDrawn);
  await page.waitForFunction((drawn) => window.ritmo.stats.framesDrawn > drawn, drawn);
}

// The share of the view's pixels in a band (view rows `top` to `bottom`) that are near white.
function whiteShare(page, top, bottom) {
  return page.evaluate(([top, bottom]) => {
    const canvas = document.getElementById("game");
    const d = canvas.getContext("2d").getImageData(0, top, canvas.width, bottom - top).data;
    let white = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 230 && d[i + 1] > 230 && d[i + 2] > 230) white++;
    return white / (d.length / 4);
  }, [top, bottom]);
}

// LIFE from its stored solution, stepped by the page as fast as it goes (the level lasts a minute
// and a half): the finish is shown over the restarted level with its attempt and time, the
// effect of the win is played, Enter plays on, and the menu shows the level as done.
test("the page plays LIFE from its stored solution to its finish and shows it on the menu", async () => {
  const { page, faults } = await openPage();
  // A click on the menu's empty space lets the page sound, so that the win's effect is heard.
  await page.mouse.click(40, 700);
  const script = fs.readFileSync(path.join(root, "assets/replays/LIFE.txt"), "utf8");
  const won = await page.evaluate((script) => {
    const { game } = window.ritmo;
    game.begin("LIFE");
    const fault = game.core.playScript(script, "replays/LIFE.txt");
    if (fault) return { fault };
    while (!game.watch.finishShown() && game.core.steps() < 4000 && !game.fault) game.step();
    return { steps: game.core.steps(), fault: game.fault, run: game.core.run() };
  }, script);
  assert.equal(won.fault, null);
  assert.ok(won.steps < 4000, "LIFE was not won");
  // The finish stands over the level that has started again, as its second attempt.
  assert.equal(won.run.level, "LIFE");
  await nextFrame(page);
  const hud = await page.evaluate(() => window.ritmo.stats.hud);
  assert.equal(hud.finish?.attempts, 1, JSON.stringify(hud));
  assert.ok(Math.abs(hud.finish.seconds - (won.steps - 1) / 30) < 0.1, JSON.stringify({ hud, won }));
  assert.ok(await whiteShare(page, 225, 275) > 0.02, "no LEVEL COMPLETE written in the middle of the view");
  await page.screenshot({ path: path.join(site, "..", "page-test-finish.png") });
  assert.equal(await page.evaluate(() => window.ritmo.effects.played.get("level_complete")), 1);

  await page.keyboard.press("Enter");
  await nextFrame(page);
  const playing = await page.evaluate(() => ({ hud: window.ritmo.stats.hud, room: window.ritmo.stats.room }));
  assert.equal(playing.hud.finish, null, "Enter did not leave the finish");
  assert.equal(playing.room, "LIFE");
  assert.equal(playing.hud.attempt, 2);

  // The pause screen's Menu button: the menu shows LIFE as done.
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Menu" }).click();
  await page.waitForFunction(() => window.ritmo.stats.room === "MENU_01", null, { timeout: 10000 });
  await nextFrame(page);
  const bests = await page.evaluate(() => window.ritmo.stats.bests);
  assert.deepEqual(bests.map(({ text, won }) => ({ text, won })), [{ text: "DONE IN 1", won: true }]);
  await page.screenshot({ path: path.join(site, "..", "page-test-menu-bests.png") });
  assert.deepEqual(faults, []);
  await page.close();
});

// Practice in LIFE: P turns it on, C places a checkpoint, and with nobody jumping the avatar
// dies at the first spike; it is back at once at the last checkpoint (the one placed or one the
// game placed by itself since), the same attempt, with the music from that moment of the run.
test("in practice a death goes back to the last checkpoint in the same attempt", async () => {
  const { page, faults } = await openPage("?start=LIFE");
  await page.mouse.click(640, 700); // lets the page sound; the avatar's jump there is harmless
  const attempt = await page.evaluate(() => window.ritmo.game.core.run().attempt);
  assert.equal(attempt, 1);
  await page.keyboard.press("p");
  await page.waitForFunction(() => window.ritmo.stats.hud?.practice);
  await page.waitForTimeout(300);
  await page.keyboard.press("c");
  const placed = await page.evaluate(() => window.ritmo.game.core.run());
  assert.equal(placed.checkpoints.length, 1, `C placed no checkpoint: ${JSON.stringify(placed)}`);
  assert.equal(await page.evaluate(() => window.ritmo.effects.played.get("checkpoint")), 1);

  await page.waitForFunction(() => window.ritmo.game.watch.returns.length > 0, null, { timeout: 15000 });
  const back = await page.evaluate(() => {
    const { game, music } = window.ritmo;
    const [sound] = [...music.wanted.keys()];
    return { ...game.watch.returns[0], run: game.core.run(), played: (performance.now() - music.wanted.get(sound)?.since) / 1000,
      deaths: window.ritmo.effects.played.get("death") };
  });
  assert.equal(back.runFrame, back.checkpoint, `not back at the last checkpoint: ${JSON.stringify(back)}`);
  assert.ok(back.checkpoint >= placed.checkpoints[0].runFrame, JSON.stringify({ placed, back }));
  assert.equal(back.attempt, attempt);
  assert.equal(back.run.attempt, attempt);
  assert.ok(back.deaths >= 1, "the death was not heard");
  // The music plays from the run's moment, give or take the steps since the return.
  assert.ok(Math.abs(back.played - back.run.runFrame / 30) < 0.5, JSON.stringify(back));
  await nextFrame(page);
  await page.screenshot({ path: path.join(site, "..", "page-test-practice.png") });
  assert.deepEqual(faults, []);
  await page.close();
});

// The pause screen's controls are the page's own: the keyboard starts on Resume, Up and Down
// move between the controls, Enter acts, a slider takes Left and Right, and Esc resumes; the
// mouse works on them as well. Restart and practice need a level, so they wait on the menu.
test("the pause screen's buttons and volumes work by keyboard and by mouse", async () => {
  const { page, faults } = await openPage("?start=LIFE");
  const focused = () => page.evaluate(() => document.activeElement?.textContent || document.activeElement?.type);
  await page.keyboard.press("Escape");
  // Once the pause screen is drawn the page draws no more frames until something changes.
  await page.waitForFunction(() => window.ritmo.game.asleep);
  await page.screenshot({ path: path.join(site, "..", "page-test-pause.png") });
  assert.equal(await focused(), "Resume");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Practice: off");
  await page.keyboard.press("Enter");
  assert.equal(await focused(), "Practice: on");
  assert.equal(await page.evaluate(() => window.ritmo.game.core.run().practice), true);
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "range");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowLeft");
  assert.deepEqual(await page.evaluate(() => [window.ritmo.music.volume, window.ritmo.effects.volume]), [0.95, 0.7]);
  // The audio offset's slider, its calibration and reduce motion, then round the end, back to
  // Resume; Enter leaves the pause with practice on.
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "range");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Calibrate the offset");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Reduce motion: off");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Resume");
  await page.keyboard.press("Enter");
  await nextFrame(page);
  assert.equal(await page.evaluate(() => window.ritmo.game.paused), false);
  assert.equal(await page.evaluate(() => window.ritmo.stats.hud.practice), true);
  assert.equal(await page.locator("#pause-menu").isVisible(), false);

  // The mouse: Restart is another attempt, unpaused (practice counts none, so it is left first).
  await page.keyboard.press("p");
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Restart" }).click();
  assert.equal(await page.evaluate(() => window.ritmo.game.paused), false);
  await page.waitForFunction(() => window.ritmo.stats.hud?.attempt === 2, null, { timeout: 5000 });
  // Esc again, then Menu: on the menu the buttons that need a level cannot be pressed.
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Menu" }).click();
  await page.waitForFunction(() => window.ritmo.stats.room === "MENU_01", null, { timeout: 10000 });
  await page.evaluate(() => window.ritmo.game.setPaused(true));
  assert.equal(await page.getByRole("button", { name: "Restart" }).isDisabled(), true);
  assert.equal(await page.getByRole("button", { name: /Practice/ }).isDisabled(), true);
  // The level behind was clicked: the arrow keys bring the focus back to the controls.
  await page.evaluate(() => document.getElementById("game").focus());
  await page.keyboard.press("ArrowUp");
  assert.equal(await focused(), "Reduce motion: off");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Resume");
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => window.ritmo.game.paused), false);
  assert.deepEqual(faults, []);
  await page.close();
});

// The avatar's height in the view, null without one.
function avatarTop(page) {
  return page.evaluate(() => {
    const { game } = window.ritmo;
    const id = game.art.id("NORMAL"), f = game.core.shown(1);
    for (let at = 6 + 7 * f[4], i = 0; i < f[5]; i++, at += 13) if (f[at] === id) return f[at + 3];
    return null;
  });
}

// A standard-mapping pad that the test holds the buttons of: window.testPad.press(i) and
// release(i).
function fakeGamepad() {
  const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
    axes: [0, 0, 0, 0], timestamp: 0, buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  const set = (i, down) => {
    pad.buttons[i] = { pressed: down, value: down ? 1 : 0 };
    pad.timestamp = performance.now();
  };
  window.testPad = { press: (i) => set(i, true), release: (i) => set(i, false) };
  navigator.getGamepads = () => [pad, null, null, null];
}

test("a gamepad's face button jumps in LIFE, Start pauses and the pause screen names the pad", async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const faults = [];
  page.on("pageerror", (e) => faults.push(`page error: ${e.message}`));
  await page.addInitScript(fakeGamepad);
  await page.goto(`${origin}/?start=LIFE`);
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  await page.waitForTimeout(300);
  const resting = await avatarTop(page);
  assert.notEqual(resting, null, "no avatar in LIFE");
  await page.evaluate(() => window.testPad.press(0));
  let highest = resting;
  for (let i = 0; i < 20; i++) {
    await page.waitForTimeout(50);
    highest = Math.min(highest, (await avatarTop(page)) ?? highest);
  }
  await page.evaluate(() => window.testPad.release(0));
  assert.ok(highest < resting - 20, `the face button did not lift the avatar: from ${resting} to ${highest}`);

  await page.evaluate(() => window.testPad.press(9));
  await page.waitForFunction(() => window.ritmo.game.paused);
  await page.evaluate(() => window.testPad.release(9));
  assert.equal(await page.locator("#pause-menu .pad").textContent(), "Controller: Test pad (STANDARD GAMEPAD)");
  // The d-pad moves about the pause screen, a face button presses; Back held goes to the menu.
  await page.evaluate(() => window.testPad.press(13));
  await page.waitForFunction(() => document.activeElement?.textContent === "Restart");
  await page.evaluate(() => window.testPad.release(13));
  await page.evaluate(() => window.testPad.press(8));
  await page.waitForFunction(() => window.ritmo.stats.room === "MENU_01", null, { timeout: 5000 });
  await page.evaluate(() => window.testPad.release(8));
  assert.deepEqual(faults, []);
  await page.close();
});

test("taps injected 60 ms late propose an offset of 60 ms, which is accepted and kept for the tab", async () => {
  const { page, faults } = await openPage("?start=LIFE");
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Calibrate the offset" }).click();
  assert.equal(await page.locator("#calibration").isVisible(), true);
  // One tap on each click, 60 ms after it, with the scatter of a hand.
  const proposal = await page.evaluate(() => {
    const c = window.ritmo.game.calibration;
    const scatter = [7, -5, 3, -8, 6, -2, 8, -4];
    c.beats.forEach((beat, i) => c.tap(c.zeroMs + beat * 1000 + 60 + scatter[i % 8]));
    return c.finish();
  });
  assert.ok(proposal, "no offset proposed");
  assert.ok(Math.abs(proposal.offsetMs - 60) <= 10 && proposal.spreadMs <= 10, JSON.stringify(proposal));
  assert.match(await page.locator("#calibration output").textContent(), /late by 6\d ms ± \d ms/);
  await page.getByRole("button", { name: "Accept" }).click();
  assert.equal(await page.locator("#calibration").isVisible(), false);
  assert.equal(await page.evaluate(() => window.ritmo.music.offsetMs), 60);
  assert.equal(await page.locator("#pause-menu output").nth(2).textContent(), "+60 ms");
  // The tab keeps it: a page opened again in it starts with the same offset.
  await page.reload();
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
  assert.equal(await page.evaluate(() => window.ritmo.music.offsetMs), 60);
  assert.deepEqual(faults, []);
  await page.close();
});

test("the calibration is reached from the info room, and too few taps propose nothing", async () => {
  const { page, faults } = await openPage("?start=MENU_INFO");
  await page.getByRole("button", { name: "Calibrate the audio offset" }).click();
  assert.equal(await page.evaluate(() => window.ritmo.game.paused), true);
  assert.equal(await page.evaluate(() => window.ritmo.game.calibration.finish()), null);
  assert.match(await page.locator("#calibration output").textContent(), /Too few taps/);
  assert.equal(await page.getByRole("button", { name: "Accept" }).isDisabled(), true);
  await page.keyboard.press("Escape");
  assert.equal(await page.locator("#calibration").isVisible(), false);
  assert.equal(await page.evaluate(() => window.ritmo.game.paused), false);
  assert.deepEqual(faults, []);
  await page.close();
});

// The page's main thread held for a second in LIFE: the world catches up only a few steps, and
// the music, which played on, is put back where the world's frame has it.
test("after a stall the music is back in step with the world's frame", async (t) => {
  const { page, faults } = await openPage("?start=LIFE");
  await page.mouse.click(640, 700);
  await page.waitForFunction(() => window.ritmo.game.beatTrack() !== null, null, { timeout: 30000 });
  const drift = () =>
    page.evaluate(() => {
      const { game, music } = window.ritmo;
      const { sound } = game.beatTrack();
      return music.position(sound) - game.worldSeconds(sound);
    });
  assert.ok(Math.abs(await drift()) < 0.1, `out of step before the stall: ${await drift()} s`);
  const resyncs = await page.evaluate(() => window.ritmo.stats.musicResyncs);
  await page.evaluate(() => {
    for (const until = performance.now() + 1000; performance.now() < until; );
  });
  await page.waitForFunction((n) => window.ritmo.stats.musicResyncs > n, resyncs, { timeout: 5000 });
  const after = await drift();
  assert.ok(Math.abs(after) < 1 / 30 + 0.02, `the music is ${after.toFixed(3)} s off the world after the stall`);
  t.diagnostic(`music against the world's frame after a 1 s stall: ${(after * 1000).toFixed(1)} ms`);
  assert.deepEqual(faults, []);
  await page.close();
});

// The beat's brightening comes and goes with LIFE's track and never passes the flash limit, and
// reduce motion turns it off.
test("the beat pulses over a level, within the flash limit, and not with reduce motion", async () => {
  const { page, faults } = await openPage("?start=LIFE");
  await page.waitForFunction(() => window.ritmo.game.beatTrack() !== null, null, { timeout: 30000 });
  const watch = () =>
    page.evaluate(async () => {
      const seen = [];
      for (let i = 0; i < 90; i++) {
        await new Promise((resolve) => requestAnimationFrame(resolve));
        seen.push(window.ritmo.stats.pulse);
      }
      return seen;
    });
  const pulses = await watch();
  const limit = await page.evaluate(() => window.ritmo.game.core.beatPulse(120, 0, false));
  assert.ok(Math.max(...pulses) > 0, "no pulse in a second and a half of LIFE");
  assert.ok(pulses.some((p) => p === 0), "the pulse never fades");
  assert.ok(Math.max(...pulses) <= limit + 1e-9, `brighter than the flash limit ${limit}: ${Math.max(...pulses)}`);
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Reduce motion: off" }).click();
  await page.keyboard.press("Escape");
  assert.deepEqual(new Set(await watch()), new Set([0]), "the pulse goes on with reduce motion");
  assert.deepEqual(faults, []);
  await page.close();
});

// Every text the page writes, on its canvas and on the pictures it paints at start, in every
// screen it has: the menu with its buttons, the information screen, a level with its overlays
// (debug, mute, pause), the end of the game and a room that cannot be played. The fonts are cut to
// the characters the page draws: none of these may have gone missing from them.
test("the cut fonts hold every character of every text the page draws", async () => {
  const fonts = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"].map((name) => ({
    name, has: charactersOf(fs.readFileSync(path.join(site, "fonts", name))),
  }));
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    window.drawnTexts = new Set();
    for (const type of [CanvasRenderingContext2D, OffscreenCanvasRenderingContext2D])
      for (const method of ["fillText", "strokeText"]) {
        const write = type.prototype[method];
        type.prototype[method] = function (text, ...rest) {
          window.drawnTexts.add(String(text));
          return write.call(this, text, ...rest);
        };
      }
  });
  const page = await context.newPage();
  const frames = async (count) => {
    const drawn = await page.evaluate(() => window.ritmo.stats.framesDrawn);
    await page.waitForFunction((until) => window.ritmo.stats.framesDrawn >= until, drawn + count);
  };
  const texts = new Set();
  const visit = async (address, then = async () => {}) => {
    await page.goto(`${origin}/${address}`);
    await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 30000 });
    await frames(2);
    await then();
    for (const text of await page.evaluate(() => [...window.drawnTexts])) texts.add(text);
  };
  await visit("", async () => {
    await openFromMenu(page, "FACIL_01", "LIFE");
    // Each key's screen, once drawn: a paused page draws no more frames until something changes.
    for (const [key, shown] of [["F3", "frame      "], ["m", "MUTED"], ["Escape", "PAUSED"], ["Escape", null],
      ["Control", "Thanks for playing"]]) {
      await page.keyboard.press(key);
      if (shown)
        await page.waitForFunction((shown) => [...window.drawnTexts].some((t) => t.startsWith(shown)), shown,
          { timeout: 10000 });
    }
  });
  await visit("?start=MENU_INFO");
  await visit("?start=NO_SUCH_ROOM");
  await visit("?start=LIFE&at=500");
  await context.close();

  for (const shown of ["RITMO", "HOW TO PLAY", "PAUSED", "MUTED", "Thanks for playing", "This room cannot be played",
    "This level cannot begin there"])
    assert.ok(texts.has(shown), `"${shown}" was never drawn, so the screens were not all seen`);
  const missing = [];
  for (const text of texts)
    for (const character of text)
      for (const font of fonts)
        if (!font.has.has(character.codePointAt(0))) missing.push(`${JSON.stringify(character)} of ${JSON.stringify(text)} in ${font.name}`);
  assert.deepEqual([...new Set(missing)], []);
});

// Bar 9 of LIFE's track at its 128 beats a minute is 32 beats, 15 s, in: frame 450. The page
// fetches the level's stored solution, and no other, to get there.
test("?start=LIFE&at=bar:9 begins LIFE at frame 450 in practice, with a checkpoint and the music there", async () => {
  served.clear();
  const { page, faults } = await openPage("?start=LIFE&at=bar:9");
  const start = await page.evaluate(() => window.ritmo.stats.start);
  assert.equal(start?.runFrame, 450, JSON.stringify(start));
  assert.equal(start.practice, true);
  assert.deepEqual(start.checkpoints.map((c) => c.runFrame), [450]);
  assert.deepEqual([...served.keys()].filter((p) => p.startsWith("replays/")), ["replays/LIFE.txt"]);
  await nextFrame(page);
  const hud = await page.evaluate(() => window.ritmo.stats.hud);
  assert.equal(hud.practice, true);
  assert.equal(hud.checkpointX.length, 1, `no checkpoint flag in view: ${JSON.stringify(hud)}`);
  const music = await page.evaluate(() => {
    const { game, music } = window.ritmo;
    const sound = game.core.levelTrack("LIFE");
    if (!music.wanted.has(sound)) return { fault: `LIFE's track is not wanted: ${[...music.wanted.keys()]}` };
    return { world: game.worldSeconds(sound), drift: music.position(sound) - game.worldSeconds(sound) };
  });
  assert.ok(!music.fault, music.fault);
  assert.ok(music.world >= 15, JSON.stringify(music));
  assert.ok(Math.abs(music.drift) < 0.1, `the music is ${music.drift} s off the world`);
  await page.screenshot({ path: path.join(site, "..", "page-test-start-at.png") });
  assert.deepEqual(faults, []);
  await page.close();
});

test("a start past the level's end shows why, and Backspace leads to the menu", async () => {
  const { page, faults } = await openPage("?start=LIFE&at=500");
  assert.equal(await page.evaluate(() => window.ritmo.game.fault),
    "cannot start 'LIFE' at '500': the level ends at frame 2811, before frame 15000");
  await nextFrame(page);
  const fill = await page.evaluate(() => [
    ...document.getElementById("game").getContext("2d").getImageData(552, 480, 1, 1).data,
  ]);
  assert.deepEqual(fill, [44, 48, 84, 255], "no BACK button on the fault screen");
  await page.keyboard.press("Backspace");
  await page.waitForFunction(() => !window.ritmo.game.fault && window.ritmo.stats.room === "MENU_01", null,
    { timeout: 10000 });
  assert.deepEqual(faults, []);
  await page.close();
});
