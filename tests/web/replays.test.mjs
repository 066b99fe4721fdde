// The WebAssembly core plays every stored level solution exactly as the native simulator does:
// each run, in the rooms as the page fetches them, reaches its level's end and hashes to the
// golden value that tests/replays_test.cpp checks natively, over the same frame reports. Also:
// the core's outside inputs (room files, input scripts, score files, kind names) fail with a
// message naming the place and the fault, and a level begun part-way is where its stored
// solution brings it, or refused in the desktop's words.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test, before } from "node:test";
import { fileURLToPath } from "node:url";

import { loadCore, StepResult } from "../../web/core.js";
import { Effect } from "../../web/effects.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const wasm = process.env.RITMO_WASM ?? path.join(root, "build-web/site/ritmo.wasm");
const assets = path.join(root, "assets");
const kTraced =
  "NORMAL,ANTI_NORMAL,object148,GRAVITY_READY_1,GRAVITY_READY_2,object48,nave_locasss," +
  "Nuve_voladora,object25,object168,object228,O_MUERTE_01,NEXT_LEVEL_FINAL";
// Two minutes of play and a little more: no level is longer than its track.
const kFrameLimit = 4000;

function fnv1a(text) {
  let h = 0xcbf29ce484222325n;
  for (const byte of new TextEncoder().encode(text)) h = BigInt.asUintN(64, (h ^ BigInt(byte)) * 0x100000001b3n);
  return h.toString(16);
}

function overlaps(a, b) {
  const [p, q] = [a.bbox, b.bbox];
  return p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
}

const golden = new Map(
  fs.readFileSync(path.join(root, "tests/data/golden_replays.txt"), "utf8")
    .split("\n").filter(Boolean).map((line) => line.split(/\s+/)),
);
const levels = fs.readdirSync(path.join(assets, "replays"))
  .filter((f) => f.endsWith(".txt")).map((f) => f.slice(0, -4)).sort();

let core;
before(async () => {
  core = await loadCore(fs.readFileSync(wasm));
  // The rooms as the page has them, packed at build time, so that the packing is held to the
  // golden values too.
  const rooms = JSON.parse(fs.readFileSync(path.join(path.dirname(wasm), "rooms.json"), "utf8"));
  assert.deepEqual(Object.keys(rooms).toSorted(),
    fs.readdirSync(path.join(assets, "rooms")).filter((f) => f.endsWith(".tmj")).map((f) => f.slice(0, -4)).toSorted());
  for (const [name, room] of Object.entries(rooms)) core.addRoom(name, room);
});

// The simulator's lines, frame 1 on, until the game quits or the frame limit.
function simulate(room, script) {
  assert.equal(core.start(room, 0), null);
  assert.equal(core.playScript(script, `replays/${room}.txt`), null);
  const lines = [];
  for (let frame = 1; frame <= kFrameLimit; frame++) {
    const result = core.step(false);
    assert.notEqual(result, StepResult.Fault, `frame ${frame}: ${core.fault()}`);
    lines.push(core.report(kTraced));
    if (result === StepResult.Quitting) break;
  }
  return lines;
}

describe("stored solutions through the WebAssembly core", () => {
  test("there is a solution for every level", () => assert.equal(levels.length, 11));

  for (const room of levels) {
    test(`${room} beats its level and hashes to its golden value`, () => {
      const lines = simulate(room, fs.readFileSync(path.join(assets, "replays", `${room}.txt`), "utf8"));
      let end = 0; // the frame in which the level starts again
      let played = "";
      for (let f = 0; f < lines.length && end === 0; f++) {
        const frame = JSON.parse(lines[f]);
        if (f > 0)
          for (const e of frame.events) {
            assert.notEqual(e.event, "advert", `frame ${f + 1}`);
            if (e.event === "room_start") end = f + 1;
          }
        if (end) break;
        played += lines[f] + "\n";
        assert.equal(frame.room, room, `frame ${f + 1}`);
        for (const i of frame.instances) assert.notEqual(i.kind, "O_MUERTE_01", `the avatar died in frame ${f + 1}`);
      }
      assert.ok(end > 1, "the level never ended");
      const last = JSON.parse(lines[end - 2]).instances;
      const atTheEnd = last.some((a) => a.kind !== "NEXT_LEVEL_FINAL" &&
        last.some((b) => b.kind === "NEXT_LEVEL_FINAL" && overlaps(a, b)));
      assert.ok(atTheEnd, `the level restarted in frame ${end} away from its end`);
      assert.equal(fnv1a(played), golden.get(room), `the replayed run of ${room} differs from the native one`);
    });
  }
});

describe("faults of outside input", () => {
  const cases = [
    ["a room that is not JSON", () => {
      core.addRoom("BROKEN", "{\"type\": \"map\",");
      return core.start("BROKEN");
    }, /^cannot start room 'BROKEN': rooms\/BROKEN\.tmj: not JSON/],
    ["a room with an unknown kind", () => {
      const map = JSON.parse(fs.readFileSync(path.join(assets, "rooms/MENU_01.tmj"), "utf8"));
      map.layers.find((l) => l.objects?.length).objects[0].type = "NO_SUCH_KIND";
      map.layers.find((l) => l.objects?.length).objects[0].class = "NO_SUCH_KIND";
      core.addRoom("ODD", JSON.stringify(map));
      return core.start("ODD");
    }, /rooms\/ODD\.tmj: object \d+: unknown kind 'NO_SUCH_KIND'/],
    ["a room the game does not have", () => core.start("NOWHERE"),
      /^cannot start room 'NOWHERE': the game has no room 'NOWHERE'/],
    ["a room name with a line break and a right-to-left override, quoted as the simulator does",
      () => core.start("A\nB\u202eC"),
      /^cannot start room 'A\\x0aB\\u\{202e\}C': the game has no room 'A\\x0aB\\u\{202e\}C' \(no file rooms\/A\\x0aB\\u\{202e\}C\.tmj\)$/],
    ["an input script with a bad line", () => {
      core.start("LIFE");
      return core.playScript("1 key_down Up\n2 key_down Sideways\n", "replays/bad.txt");
    }, /^replays\/bad\.txt:2: /],
    ["an input script whose frames go back", () => {
      core.start("LIFE");
      return core.playScript("5 key_down Up\n3 key_up Up\n", "replays/back.txt");
    }, /^replays\/back\.txt:2: frame 3 comes after frame 5/],
    ["an input script with a mouse place beyond a number's range", () => {
      core.start("LIFE");
      return core.playScript("1 mouse_move 12.5 40\n2 mouse_move 1e999 5\n", "replays/mouse.txt");
    }, /^replays\/mouse\.txt:2: /],
    ["an input script with a mouse place in hexadecimal", () => {
      core.start("LIFE");
      return core.playScript("1 mouse_move 0x10 5\n", "replays/hex.txt");
    }, /^replays\/hex\.txt:1: /],
    ["a score with an unknown wave", () => {
      try {
        core.synthesize("tempo 128\nvoice lead kazoo\n", "music/BAD.score");
        return null;
      } catch (fault) {
        return fault.message;
      }
    }, /^music\/BAD\.score:2: /],
    ["a trace of an unknown kind", () => {
      core.start("LIFE");
      core.step(false);
      try {
        core.report("NORMAL,NO_SUCH_KIND");
        return null;
      } catch (fault) {
        return fault.message;
      }
    }, /unknown kind 'NO_SUCH_KIND'/],
  ];
  for (const [name, run, expected] of cases)
    test(name, () => {
      const fault = run();
      assert.ok(fault, "no fault was reported");
      assert.match(fault, expected);
    });

  test("fractional and negative mouse places are read", () => {
    core.start("LIFE");
    assert.equal(core.playScript("1 mouse_move 12.5 -40.25\n2 mouse_move 1e2 .5\n", "replays/ok.txt"), null);
  });

  test("a room that failed to read keeps the game that was running", () => {
    assert.equal(core.start("LIFE", 0), null);
    core.step(false);
    assert.ok(core.start("BROKEN"));
    assert.equal(core.step(false), StepResult.Going);
    assert.equal(core.roomName(), "LIFE");
  });
});

describe("a game in the core", () => {
  test("a quick tap between two steps still presses the button", () => {
    assert.equal(core.start("LIFE", 0), null);
    for (let i = 0; i < 3; i++) core.step(false);
    const up = core.button("Up");
    core.press(up);
    core.release(up);
    core.step(false);
    const [avatar] = JSON.parse(core.report("NORMAL")).instances;
    assert.ok(avatar.vspeed < 0, `the avatar did not jump: ${JSON.stringify(avatar)}`);
  });

  test("draws between two steps, part of the way", () => {
    assert.equal(core.start("LIFE", 0), null);
    for (let i = 0; i < 40; i++) core.step(true);
    const x = (frame) => frame[6 + 7 * frame[4] + 2]; // the first sprite's x
    const [before, after, half] = [core.shown(0), core.shown(1), core.shown(0.5)];
    assert.ok(before[5] > 0, "nothing is drawn");
    assert.ok(Math.abs(x(half) - (x(before) + x(after)) / 2) < 1e-9);
  });

  test("every visible picture is painted at its size, with its labels", () => {
    let painted = 0, labelled = 0;
    for (let i = 0; i < core.imageCount(); i++) {
      const p = core.paintImage(i);
      if (!p) continue;
      painted++;
      assert.equal(p.rgba.length, p.width * p.frames * p.height * 4, core.imageName(i));
      assert.ok(p.rgba.some((v, k) => k % 4 === 3 && v > 0), `${core.imageName(i)} is blank`);
      if (p.text.length) labelled++;
    }
    assert.ok(painted > 100 && labelled >= 14, `${painted} pictures, ${labelled} with labels`);
  });

  // The page plays effects by the names in web/effects.js: each must be one the core makes.
  test("every sound effect the page plays is synthesised, short, audible and its own", () => {
    assert.deepEqual(core.effectNames().toSorted(), Object.values(Effect).toSorted());
    const sounds = core.effectNames().map((name, effect) => ({ name, ...core.synthesizeEffect(effect) }));
    for (const { name, left, right } of sounds) {
      assert.equal(left.length, right.length, name);
      assert.ok(left.length > 0 && left.length < 2 * 44100, `${name} lasts ${left.length} samples`);
      const peak = Math.max(...left.map(Math.abs), ...right.map(Math.abs));
      assert.ok(peak > 0.05 && peak <= 1, `${name} peaks at ${peak}`);
    }
    const distinct = new Set(sounds.map(({ left }) => `${left.length}:${left[Math.floor(left.length / 3)]}`));
    assert.equal(distinct.size, sounds.length, "two effects sound the same");
  });

  // The tab keeps the player's progress and practice across games: the menu reached by a new
  // game still knows the level, and the level counts its attempts on.
  test("a new game goes on with the attempts, best runs and practice of the last", () => {
    const attempt = () => core.run().attempt;
    assert.equal(core.start("LIFE", 0), null);
    core.step(false);
    const first = attempt();
    assert.ok(core.restartLevel());
    core.step(false), core.step(false);
    assert.equal(attempt(), first + 1);
    assert.equal(core.start("MENU_01", 0), null);
    core.step(true);
    assert.equal(attempt(), 0, "the menu is no level");
    assert.ok(!core.restartLevel(), "the menu restarted as a level");
    // LIFE at least has been tried (the solutions above may have won the others).
    const bests = core.menuBests();
    assert.ok(bests.length > 0, "the menu forgot the levels tried");
    for (const { text } of bests) assert.match(text, /^(BEST \d+%|DONE IN \d+)$/);
    assert.equal(core.start("LIFE", 0), null);
    core.step(false);
    assert.equal(attempt(), first + 2);
    core.setPractice(true);
    assert.equal(core.start("LIFE", 0), null);
    core.step(false);
    assert.equal(core.run().practice, true);
    assert.equal(attempt(), first + 2, "a run in practice counted as an attempt");
    core.setPractice(false);
  });

  // The same numbers as the native build's tests (tests/beat_pulse_test.cpp,
  // tests/tap_calibration_test.cpp), through the page's wrappers.
  test("the beat pulse and the offset's proposal cross to the page with the native numbers", () => {
    const limit = core.beatPulse(120, 0, false);
    assert.ok(limit > 0 && limit < 1, `the bar's pulse is ${limit}`);
    const pulses = [[120, 0.5, false, limit / 2], [240, 0.25, false, 0], [120, 0, true, 0], [120, 0.3, false, 0]];
    for (const [tempo, seconds, reduce, expected] of pulses)
      assert.ok(Math.abs(core.beatPulse(tempo, seconds, reduce) - expected) < 1e-9, `${tempo} bpm at ${seconds} s`);
    assert.equal(core.scoreTempo(fs.readFileSync(path.join(assets, "music/SD_NIVEL_1_LIFE.score"), "utf8")), 128);
    assert.equal(core.scoreTempo("not a score"), 0);
    const beats = core.clickBeats(120, 2);
    assert.deepEqual(beats, [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5]);
    const taps = beats.map((beat, i) => beat + 0.06 + (i % 2 ? 0.005 : -0.005));
    const proposal = core.proposeOffset(120, 2, [...taps, 1.25]);
    assert.equal(proposal.taps, 8, "the stray tap between two clicks was counted");
    assert.ok(Math.abs(proposal.offsetMs - 60) < 1e-6 && Math.abs(proposal.spreadMs - 5) < 1e-6, JSON.stringify(proposal));
    assert.equal(core.proposeOffset(120, 2, []), null);
  });
});

describe("a level begun part-way", () => {
  const text = (file) => fs.readFileSync(path.join(assets, file), "utf8");
  const lifeScore = () => text("music/SD_NIVEL_1_LIFE.score");
  const lifeReplay = () => text("replays/LIFE.txt");

  test("is the stored solution's world at the frame, in practice with a checkpoint there", () => {
    assert.equal(core.start("LIFE", 0), null);
    assert.equal(core.playScript(lifeReplay(), "replays/LIFE.txt"), null);
    for (let frame = 1; frame <= 450; frame++) core.step(false);
    const played = core.report(kTraced);
    // 32 beats at LIFE's 128 a minute: 15 s, frame 450.
    assert.equal(core.startAt("LIFE", "bar:9", { score: lifeScore(), replay: lifeReplay() }), null);
    assert.equal(core.report(kTraced), played);
    const run = core.run();
    assert.equal(run.runFrame, 450);
    assert.equal(run.practice, true);
    assert.deepEqual(run.checkpoints.map((c) => c.runFrame), [450]);
    // The track began with the level, in its first step.
    assert.deepEqual(core.startSounds(), [{ sound: core.levelTrack("LIFE"), loop: false, step: 1 }]);
    // The tab keeps practice for the games after; the tests after play out of it.
    core.setPractice(false);
  });

  test("that cannot be made says why in one line and keeps the game that was running", () => {
    const spikes = fs.readFileSync(path.join(root, "tests/data/report/spikes.tmj"), "utf8");
    core.addRoom("SPIKES", spikes);
    // The same level without the kind that starts its track.
    const quiet = JSON.parse(spikes);
    for (const layer of quiet.layers) layer.objects = layer.objects?.filter((o) => !o.type.endsWith("_SONG"));
    quiet.properties.find((p) => p.name === "room").value = "QUIET";
    core.addRoom("QUIET", JSON.stringify(quiet));
    const idle = "# no press at all\n";
    const cases = [
      ["past the level's end", "LIFE", "500", { replay: lifeReplay() },
        "cannot start 'LIFE' at '500': the level ends at frame 2811, before frame 15000"],
      ["a run that dies first", "SPIKES", "3", { replay: idle },
        "cannot start 'SPIKES' at '3': the run dies at frame 57, before frame 90"],
      ["a time that is no time", "LIFE", "soon", {},
        "at must be seconds (12.5) or a bar of the track (bar:9), not 'soon'"],
      ["a bar of a level without a track", "QUIET", "bar:2", { replay: idle },
        "at 'bar:2' counts bars of the level's track, and the room starts none"],
      ["a room that is no level", "MENU_01", "2", {}, "at begins a level part-way, and 'MENU_01' is not a level"],
      ["a room the game does not have", "NOWHERE", "2", {},
        "cannot start room 'NOWHERE': the game has no room 'NOWHERE' (no file rooms/NOWHERE.tmj)"],
      ["a level without a stored solution", "SPIKES", "3", {},
        "'SPIKES' has no stored solution, and the page does not search for one: ritmo play --start SPIKES --at 3 does"],
      ["a track whose score did not come", "LIFE", "2", { replay: lifeReplay(), score: null },
        "music/SD_NIVEL_1_LIFE.score: cannot be fetched"],
      ["a stored solution with a bad line", "LIFE", "2", { replay: "1 key_down Sideways\n" }, /^replays\/LIFE\.txt:1: /],
    ];
    assert.equal(core.start("MENU_01", 0), null);
    core.step(false);
    for (const [what, room, at, texts, expected] of cases) {
      // Every level here plays LIFE's track, or none.
      const score = core.levelTrack(room) >= 0 ? lifeScore() : null;
      const fault = core.startAt(room, at, { score, ...texts });
      if (expected instanceof RegExp) assert.match(fault ?? "", expected, what);
      else assert.equal(fault, expected, what);
      assert.equal(core.roomName(), "MENU_01", what);
    }
  });
});
