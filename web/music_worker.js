// Synthesises the tracks the game asks for off the page's main thread, with its own copy of the
// core, and sends each back as it is done: { sound, left, right, seconds, tempo } or { sound, fault }.
// { start: true } loads the core, so that the first track is not held up by it; { first: SOUND }
// asks for a track ahead of those asked for before it. Nothing is kept once sent: the page holds
// only a few tracks and asks again for one it has let go.
import { loadCore } from "./core.js";

let loading = null; // resolves to { core, names }, or to nothing once its fault is sent
const queue = []; // sounds asked for and not yet begun, the latest first
let current = null; // the sound being synthesised
let working = false;
const scores = new Map(); // name -> text, small enough to keep

function load() {
  loading ??= loadCore(fetch(new URL("ritmo.wasm", import.meta.url))).then(
    (core) => ({ core, names: core.soundNames() }),
    (fault) => void postMessage({ fault: String(fault) }),
  );
  return loading;
}

async function scoreText(name) {
  if (!scores.has(name)) {
    try {
      const response = await fetch(new URL(`music/${name}.score`, import.meta.url));
      if (!response.ok) return null;
      scores.set(name, await response.text());
    } catch {
      return null;
    }
  }
  return scores.get(name);
}

async function synthesize({ core, names }, sound) {
  const name = names[sound], file = `music/${name}.score`;
  const text = await scoreText(name);
  if (text === null) return postMessage({ sound, fault: `${file}: cannot be fetched` });
  const began = performance.now();
  try {
    const track = core.synthesize(text, file);
    const seconds = (performance.now() - began) / 1000;
    postMessage({ sound, seconds, tempo: core.scoreTempo(text), ...track }, [track.left.buffer, track.right.buffer]);
  } catch (fault) {
    postMessage({ sound, fault: fault.message });
  }
}

async function work() {
  if (working) return;
  working = true;
  const loaded = await load();
  while (loaded && queue.length) {
    current = queue.shift();
    await synthesize(loaded, current);
    current = null;
    // Lets a { first } message in between two tracks.
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  queue.length = 0;
  working = false;
}

onmessage = ({ data }) => {
  if (data.start) return void load();
  const at = queue.indexOf(data.first);
  if (at >= 0) queue.splice(at, 1);
  if (data.first !== current) queue.unshift(data.first);
  work();
};
