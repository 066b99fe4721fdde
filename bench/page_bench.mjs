// What the page costs a visitor: the bytes sent until its first menu frame shows, and how long
// after navigation that frame comes over a link of 10 and of 40 Mbit/s, throttled by Chromium
// itself (the DevTools protocol's Network.emulateNetworkConditions) with nothing cached. The page
// is served as scripts/serve serves it, compressed. Each figure is the median of a few loads.
// Written to build/page-bench.json as {"bytes", "first_frame_ms_10mbit", "first_frame_ms_40mbit"}.
//
//   node bench/page_bench.mjs [--site DIR] [--out FILE] [--loads N]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

import { serveSite } from "../tests/web/site_server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const { values: options } = parseArgs({
  options: {
    site: { type: "string", default: process.env.RITMO_SITE ?? path.join(root, "build-web/site") },
    out: { type: "string", default: path.join(root, "build/page-bench.json") },
    loads: { type: "string", default: "3" },
  },
});
const modules = process.env.RITMO_NODE_MODULES ?? path.join(root, "build-web/npm/node_modules");
const { chromium } = createRequire(path.join(modules, "/"))("playwright-core");

const kLinks = { "10mbit": 10e6, "40mbit": 40e6 };

const median = (values) => values.toSorted((a, b) => a - b)[Math.floor(values.length / 2)];

let sent = 0;
const server = await serveSite(path.resolve(options.site), { onSent: (file, bytes) => (sent += bytes) });
const executablePath = process.env.CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({
  executablePath,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
});

// One load in a fresh context (nothing cached) over a link of `bitsPerSecond` both ways.
async function load(bitsPerSecond) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 0, downloadThroughput: bitsPerSecond / 8, uploadThroughput: bitsPerSecond / 8,
  });
  sent = 0;
  // The first frame is what is waited for, not the page's load event.
  await page.goto(`${server.origin}/`, { waitUntil: "commit" });
  await page.waitForFunction(() => window.ritmo?.stats.framesDrawn > 0, null, { timeout: 60000, polling: 10 });
  const result = { bytes: sent, ms: await page.evaluate(() => window.ritmo.stats.loadMs) };
  await context.close();
  return result;
}

const figures = {};
const loads = Number(options.loads);
for (const [name, bits] of Object.entries(kLinks)) {
  const runs = [];
  for (let i = 0; i < loads; i++) runs.push(await load(bits));
  figures.bytes ??= median(runs.map((r) => r.bytes));
  figures[`first_frame_ms_${name}`] = Math.round(median(runs.map((r) => r.ms)));
}
await browser.close();
await server.close();

fs.mkdirSync(path.dirname(options.out), { recursive: true });
fs.writeFileSync(options.out, `${JSON.stringify(figures)}\n`);
console.log(`${options.site}: ${(figures.bytes / 1024).toFixed(0)} KiB until the first frame, which shows after ` +
  `${figures.first_frame_ms_10mbit} ms at 10 Mbit/s and ${figures.first_frame_ms_40mbit} ms at 40 Mbit/s ` +
  `(written to ${options.out})`);
