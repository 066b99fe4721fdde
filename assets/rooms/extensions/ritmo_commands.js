// The command lines of Ritmo's actions in Tiled, and how their answers are read: plain
// JavaScript with no part of Tiled in it, so that Node tests it as Tiled runs it. Tiled loads it
// as a script beside ritmo_actions.js; Node requires it as a module.
var RitmoCommands = (function () {
  "use strict";

  var FRAMES_PER_SECOND = 30;
  var BASE_SPEED = 15; // pixels a frame, leftward, until a speed trigger changes it
  var AVATAR_LEFT = 320; // the avatar's column, where the start marker stands
  // The speed triggers by kind (src/playfield/speed_triggers.h); the reverse trigger sends the
  // level back, which a time along the level cannot follow, so a place past it is not timed.
  var SPEEDS = {
    object177: 15,
    EL_CAMBIO_X1: 22,
    object172: 29,
    object173: 36,
    object174: 43,
    object175: 50,
    object178: null,
  };

  // The ritmo binary: the project's `ritmo` property, else $RITMO, else the first on the PATH,
  // else the build folder of the tree the map lies in. `found` holds what each gave: the
  // project property's text, $RITMO's, `command -v ritmo`'s answer, and whether the build
  // folder's binary exists. Returns {path} or {error}, the error one line.
  function findRitmo(found) {
    var candidates = [found.projectProperty, found.environment, found.onPath];
    for (var i = 0; i < candidates.length; ++i) {
      var path = (candidates[i] || "").trim();
      if (path) return { path: path };
    }
    if (found.buildBinary) return { path: found.buildBinary };
    return {
      error:
        "Ritmo: no ritmo binary found: set the project property 'ritmo' (Tiled 1.10.2 on) or " +
        "$RITMO to its path, put it on the PATH, or build it in the tree's build folder",
    };
  }

  // The build folder's binary for a map in ROOT/assets/rooms: ROOT/build/ritmo.
  function buildBinaryFor(mapFile) {
    var parts = mapFile.split("/");
    if (parts.length < 4) return "";
    return parts.slice(0, -3).concat(["build", "ritmo"]).join("/");
  }

  function checkCommand(ritmo, mapFile) {
    return { program: ritmo, args: ["check", "--warnings", mapFile] };
  }

  function solveCommand(ritmo, mapFile) {
    return { program: ritmo, args: ["solve", mapFile, "--windows"] };
  }

  function playCommand(ritmo, mapFile, seconds) {
    return { program: ritmo, args: ["play", "--room", mapFile, "--at", secondsText(seconds)] };
  }

  function secondsText(seconds) {
    return (Math.round(seconds * 100) / 100).toString();
  }

  // When the place at `x` reaches the avatar, in seconds: its distance from the avatar's column
  // over the scroll speed, which each band of a speed trigger (a {kind, x} before it) changes
  // from its own place on. Null past a reverse trigger.
  function secondsAt(x, triggers) {
    var bands = triggers
      .filter(function (t) {
        return t.kind in SPEEDS && t.x < x;
      })
      .sort(function (a, b) {
        return a.x - b.x;
      });
    var frames = 0;
    var from = AVATAR_LEFT;
    var speed = BASE_SPEED;
    for (var i = 0; i < bands.length; ++i) {
      var at = Math.max(bands[i].x, from);
      frames += (at - from) / speed;
      from = at;
      speed = SPEEDS[bands[i].kind];
      if (speed === null) return null;
    }
    frames += Math.max(0, x - from) / speed;
    return frames / FRAMES_PER_SECOND;
  }

  // Each line of a check or a solve, with the id of the object it names ("object 40"), if any:
  // "object #3" counts objects in a layer, not by id, and names none.
  function messages(text) {
    return text
      .split("\n")
      .filter(function (line) {
        return line.trim() !== "";
      })
      .map(function (line) {
        var named = /\bobject (\d+)\b/.exec(line);
        return {
          text: line,
          objectId: named ? Number(named[1]) : null,
          warning: / warning: /.test(line),
        };
      });
  }

  return {
    findRitmo: findRitmo,
    buildBinaryFor: buildBinaryFor,
    checkCommand: checkCommand,
    solveCommand: solveCommand,
    playCommand: playCommand,
    secondsAt: secondsAt,
    messages: messages,
  };
})();

if (typeof module !== "undefined") module.exports = RitmoCommands;
