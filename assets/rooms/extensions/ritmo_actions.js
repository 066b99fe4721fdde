// Ritmo's actions in Tiled's Map menu: Check room, Play from here and Solve, each running the
// ritmo binary on the open map as saved. The command lines come from ritmo_commands.js.
(function () {
  "use strict";

  var running = []; // the games started by Play from here, kept from the collector

  function openMap() {
    var map = tiled.activeAsset;
    if (!map || !map.isTileMap || !map.fileName) {
      tiled.error("Ritmo: open a saved room first");
      return null;
    }
    if (map.modified) tiled.warn("Ritmo: the room has unsaved changes; the file as saved is used");
    return map;
  }

  function shell(line) {
    var p = new Process();
    p.exec("sh", ["-c", line]);
    var out = p.readStdOut();
    p.close();
    return out;
  }

  function ritmoBinary(map) {
    var property = typeof tiled.project === "object" && tiled.project ? tiled.project.property("ritmo") : "";
    var build = RitmoCommands.buildBinaryFor(map.fileName);
    var found = RitmoCommands.findRitmo({
      projectProperty: property,
      environment: new Process().getEnv("RITMO"),
      onPath: shell("command -v ritmo"),
      buildBinary: build && File.exists(build) ? build : "",
    });
    if (found.error) tiled.error(found.error);
    return found.path;
  }

  function run(command) {
    var p = new Process();
    var status = p.exec(command.program, command.args);
    var result = { status: status, out: p.readStdOut(), err: p.readStdErr() };
    p.close();
    return result;
  }

  function objectById(map, id) {
    var layers = map.layers.slice();
    while (layers.length) {
      var layer = layers.shift();
      if (layer.isGroupLayer) layers = layers.concat(layer.layers);
      if (!layer.isObjectLayer) continue;
      for (var i = 0; i < layer.objects.length; ++i)
        if (layer.objects[i].id === id) return layer.objects[i];
    }
    return null;
  }

  function jumpTo(map, id) {
    var object = objectById(map, id);
    if (!object) return;
    map.selectedObjects = [object];
    var view = tiled.mapEditor && tiled.mapEditor.currentMapView;
    if (view) view.centerOn(object.x + object.width / 2, object.y + object.height / 2);
  }

  // Lists the lines in the Issues view (faults and warnings) or the Console; one naming an
  // object selects it and brings it into view when activated.
  function report(map, text, asIssues) {
    RitmoCommands.messages(text).forEach(function (m) {
      var activated = m.objectId === null ? undefined : function () { jumpTo(map, m.objectId); };
      if (!asIssues) tiled.log(m.text);
      else if (m.warning) tiled.warn(m.text, activated);
      else tiled.error(m.text, activated);
    });
  }

  function checkRoom() {
    var map = openMap();
    var ritmo = map && ritmoBinary(map);
    if (!ritmo) return;
    var result = run(RitmoCommands.checkCommand(ritmo, map.fileName));
    tiled.log(result.out.trim());
    report(map, result.out.split("\n").filter(function (l) { return / warning: /.test(l); }).join("\n"), true);
    report(map, result.err, true);
  }

  function playFromHere() {
    var map = openMap();
    var ritmo = map && ritmoBinary(map);
    if (!ritmo) return;
    var view = tiled.mapEditor && tiled.mapEditor.currentMapView;
    if (!view) {
      tiled.error("Ritmo: no view of the room to play from");
      return;
    }
    var triggers = [];
    map.layers.forEach(function (layer) {
      if (layer.isObjectLayer)
        layer.objects.forEach(function (o) { triggers.push({ kind: o.type, x: o.x }); });
    });
    var seconds = RitmoCommands.secondsAt(view.center.x, triggers);
    if (seconds === null) {
      tiled.error("Ritmo: the view lies past a reverse trigger, which a time cannot follow");
      return;
    }
    var command = RitmoCommands.playCommand(ritmo, map.fileName, seconds);
    var p = new Process();
    p.start(command.program, command.args);
    running.push(p);
    tiled.log("Ritmo: " + command.program + " " + command.args.join(" "));
  }

  function solve() {
    var map = openMap();
    var ritmo = map && ritmoBinary(map);
    if (!ritmo) return;
    var result = run(RitmoCommands.solveCommand(ritmo, map.fileName));
    report(map, result.err, result.status !== 0);
  }

  [
    ["RitmoCheckRoom", "Check room", checkRoom],
    ["RitmoPlayFromHere", "Play from here", playFromHere],
    ["RitmoSolve", "Solve", solve],
  ].forEach(function (a) {
    var action = tiled.registerAction(a[0], a[2]);
    action.text = a[1];
  });
  tiled.extendMenu("Map", [
    { separator: true },
    { action: "RitmoCheckRoom" },
    { action: "RitmoPlayFromHere" },
    { action: "RitmoSolve" },
  ]);
})();
