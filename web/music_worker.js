// Synthesises the game's tracks off the page's main thread, with its own copy of the core, and
// sends each back as it is done: { sound, left, right, seconds } or { sound, fault }. A message
// { first: SOUND } moves a track that is still to come to the front.
import { loadCore } from "./core.js";

let queue = [];
// Sounds the game asked for before their turn, most recent first.
const wanted = [];

function moveWantedFirst() {
  const rank = (item) => (wanted.includes(item.sound) ? wanted.indexOf(item.sound) : wanted.length);
  queue.sort((a, b) => rank(a) - rank(b));
}

async function synthesizeAll() {
  const core = await loadCore(fetch(new URL("ritmo.wasm", import.meta.url)));
  const names = core.soundNames();
  const scores = await Promise.all(
    names.map(async (name) => {
      const response = await fetch(new URL(`music/${name}.score`, import.meta.url));
      return response.ok ? response.text() : null;
    }),
  );
  queue = names.map((name, sound) => ({ sound, name, text: scores[sound] }));
  moveWantedFirst();
  while (queue.length) {
    const { sound, name, text } = queue.shift();
    if (text === null) {
      postMessage({ sound, fault: `music/${name}.score: cannot be fetched` });
      continue;
    }
    const began = performance.now();
    try {
      const track = core.synthesize(text, `music/${name}.score`);
      const seconds = (performance.now() - began) / 1000;
      postMessage({ sound, seconds, ...track }, [track.left.buffer, track.right.buffer]);
    } catch (fault) {
      postMessage({ sound, fault: fault.message });
    }
    // Lets a { first } message in between two tracks.
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

onmessage = ({ data }) => {
  if (data.start) {
    synthesizeAll().catch((fault) => postMessage({ fault: String(fault) }));
    return;
  }
  wanted.unshift(data.first);
  moveWantedFirst();
};
