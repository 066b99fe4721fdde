// A level begun part-way (`?start=LEVEL&at=T`): what the core needs to bring the world there,
// fetched only when the address asks for it. The level's stored solution is asked for at once,
// beside the core; the score of its track (whose bars `at` may count) once the core has read the
// rooms and knows which track that is.

// The text of the site's file `name`, or null when the site has none.
async function siteText(base, name) {
  const response = await fetch(new URL(name, base));
  if (response.status === 404) return null;
  if (!response.ok) throw new Error(`${name}: cannot be fetched (${response.status})`);
  return response.text();
}

// The stored solution of `level` (a name from the address), or null for a level without one.
export function fetchReplay(base, level) {
  return siteText(base, `replays/${encodeURIComponent(level)}.txt`);
}

// { at, replay, score } for core.startAt(): `replay` is what fetchReplay() gave, or its promise.
export async function startPoint(base, core, level, at, replay) {
  const track = core.levelTrack(level);
  const score = track >= 0 ? siteText(base, `music/${core.soundNames()[track]}.score`) : null;
  return { at, replay: await replay, score: await score };
}
