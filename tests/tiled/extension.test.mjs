// Ritmo's Tiled extension: the command lines its actions run and how it reads their answers
// (under Node, as plain functions), and the extension as Tiled 1.8 loads it without a screen:
// Tiled's command-line export loads the extensions of its settings folder, where a probe beside
// ours reports what Tiled sees.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const extensions = path.join(root, "assets/rooms/extensions");
const ritmo = createRequire(import.meta.url)(path.join(extensions, "ritmo_commands.js"));

test("the binary comes from the project, then $RITMO, the PATH and the build folder", () => {
  const cases = [
    [{ projectProperty: "/p/ritmo", environment: "/e/ritmo", onPath: "/usr/bin/ritmo\n" }, "/p/ritmo"],
    [{ projectProperty: "", environment: "/e/ritmo", onPath: "/usr/bin/ritmo\n" }, "/e/ritmo"],
    [{ projectProperty: undefined, environment: undefined, onPath: "/usr/bin/ritmo\n" }, "/usr/bin/ritmo"],
    [{ onPath: "", buildBinary: "/src/build/ritmo" }, "/src/build/ritmo"],
  ];
  for (const [found, binary] of cases) assert.deepEqual(ritmo.findRitmo(found), { path: binary });
  const missing = ritmo.findRitmo({ projectProperty: "", environment: "", onPath: "", buildBinary: "" });
  assert.match(missing.error, /^Ritmo: no ritmo binary found: set the project property 'ritmo'/);
  assert.equal(missing.error.split("\n").length, 1);
  assert.equal(ritmo.buildBinaryFor("/src/assets/rooms/LIFE.tmj"), "/src/build/ritmo");
});

test("each action's command line keeps the map's path one argument", () => {
  const file = "/levels in progress/MY LEVEL.tmj";
  assert.deepEqual(ritmo.checkCommand("/b/ritmo", file), {
    program: "/b/ritmo",
    args: ["check", "--warnings", file],
  });
  assert.deepEqual(ritmo.solveCommand("/b/ritmo", file), {
    program: "/b/ritmo",
    args: ["solve", file, "--windows"],
  });
  assert.deepEqual(ritmo.playCommand("/b/ritmo", file, 12.3456), {
    program: "/b/ritmo",
    args: ["play", "--room", file, "--at", "12.35"],
  });
});

test("play from here times the view's centre by the speed triggers before it", () => {
  const speed50 = { kind: "object175", x: 320 + 450 * 10 };
  const cases = [
    ["the avatar's column", 320, [], 0],
    ["left of the column", 100, [], 0],
    ["ten seconds at the base speed", 320 + 4500, [], 10],
    ["a trigger past the place changes nothing", 320 + 4500, [{ kind: "object175", x: 9000 }], 10],
    ["then two seconds at 50", 320 + 4500 + 3000, [speed50], 12],
    ["scenery is no trigger", 320 + 4500, [{ kind: "O_DECO_01", x: 500 }], 10],
    ["past a reverse trigger", 5000, [{ kind: "object178", x: 2000 }], null],
  ];
  for (const [what, x, triggers, seconds] of cases) {
    const got = ritmo.secondsAt(x, triggers);
    if (seconds === null) assert.equal(got, null, what);
    else assert.ok(Math.abs(got - seconds) < 1e-9, `${what}: ${got}`);
  }
});

test("a message names the object its jump goes to, by id", () => {
  const text = [
    "r.tmj: ok",
    "r.tmj: levels/T.level:20: object 51: warning: 30 hazards (O_PICO_02 first) in a row",
    "r.tmj: layer 'hazards', object #3: 'id' is missing",
    "r.tmj: object 7: unknown kind 'FOO'",
    "",
  ].join("\n");
  assert.deepEqual(
    ritmo.messages(text).map((m) => [m.objectId, m.warning]),
    [[null, false], [51, true], [null, false], [7, false]],
  );
});

function onPath(program) {
  return spawnSync("sh", ["-c", `command -v ${program}`]).status === 0;
}

// What the probe writes: the actions Tiled registered, and `ritmo check` run through Tiled's own
// process API on the map it exports, each message's object looked up in the map as Tiled read it.
const probe = (binary) => `
tiled.registerMapFormat("ritmoprobe", {
  name: "Ritmo probe", extension: "ritmoprobe",
  write: function (map, fileName) {
    var byId = {};
    map.layers.forEach(function (layer) {
      if (layer.isObjectLayer) layer.objects.forEach(function (o) { byId[o.id] = o; });
    });
    var seen = { actions: tiled.actions.filter(function (a) { return a.indexOf("Ritmo") === 0; }) };
    var binary = ${JSON.stringify(binary)};
    if (binary) {
      var command = RitmoCommands.checkCommand(binary, fileName.replace(/\\.ritmoprobe$/, ".tmj"));
      var p = new Process();
      seen.status = p.exec(command.program, command.args);
      seen.named = RitmoCommands.messages(p.readStdOut()).filter(function (m) { return m.objectId !== null; })
        .map(function (m) { var o = byId[m.objectId]; return [m.objectId, o ? o.property("source") : null]; });
    }
    var f = new TextFile(fileName, TextFile.WriteOnly);
    f.write(JSON.stringify(seen));
    f.commit();
  }
});`;

test("Tiled 1.8 loads the extension without a screen", { skip: !onPath("tiled") && "Tiled is not installed" }, () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "ritmo_tiled_"));
  fs.chmodSync(home, 0o700);
  const folder = path.join(home, "tiled/extensions");
  fs.mkdirSync(folder, { recursive: true });
  for (const name of fs.readdirSync(extensions)) fs.copyFileSync(path.join(extensions, name), path.join(folder, name));
  const binary = process.env.RITMO_BINARY || "";
  fs.writeFileSync(path.join(folder, "zz_probe.js"), probe(binary));
  // A room with a warning on two objects; the probe runs the check on the copy beside its output.
  const room = path.join(home, "LVL_09_ROOM.tmj");
  fs.copyFileSync(path.join(root, "assets/rooms/LVL_09_ROOM.tmj"), room);
  const out = path.join(home, "LVL_09_ROOM.ritmoprobe");
  const env = { ...process.env, QT_QPA_PLATFORM: "offscreen", XDG_RUNTIME_DIR: home, XDG_CONFIG_HOME: home, HOME: home };
  execFileSync("tiled", ["--export-map", "ritmoprobe", room, out], { env, stdio: "pipe", timeout: 60000 });
  const seen = JSON.parse(fs.readFileSync(out, "utf8"));
  assert.deepEqual(seen.actions.sort(), ["RitmoCheckRoom", "RitmoPlayFromHere", "RitmoSolve"]);
  if (binary) {
    assert.equal(seen.status, 0);
    assert.deepEqual(seen.named, [
      [1188, "levels/LVL_09_ROOM.level:71"],
      [1189, "levels/LVL_09_ROOM.level:71"],
    ]);
  }
  fs.rmSync(home, { recursive: true, force: true });
});
