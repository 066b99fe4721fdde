// The page served compressed: every file of the built site has gzip and brotli forms beside it
// that unpack to the file itself, and scripts/serve (as `make serve` runs it) and the tests' own
// server send the best form a browser takes, with its Content-Encoding and the file's own type.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import readline from "node:readline";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

import { serveSite } from "./site_server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.RITMO_SITE ?? path.join(root, "build-web/site");

function siteFiles(dir = site) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    return entry.isDirectory() ? siteFiles(full) : [full];
  });
}

// A file's gzip or brotli form.
const packed = (file) => /\.(gz|br)$/.test(file);

test("every file of the site has gzip and brotli forms of the same bytes", () => {
  const files = siteFiles().filter((f) => !packed(f));
  assert.ok(files.some((f) => f.endsWith("ritmo.wasm")) && files.some((f) => f.endsWith(".ttf")), files.join(" "));
  for (const file of files) {
    const bytes = fs.readFileSync(file);
    assert.deepEqual(zlib.gunzipSync(fs.readFileSync(`${file}.gz`)), bytes, `${file}.gz`);
    assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(`${file}.br`)), bytes, `${file}.br`);
  }
  for (const file of siteFiles().filter(packed))
    assert.ok(fs.existsSync(file.slice(0, -3)), `${file} stands beside no file`);
});

// scripts/serve on a port of the system's choosing: its first line names the address.
async function startScript() {
  const child = spawn(path.join(root, "scripts/serve"), ["--port", "0", site], { stdio: ["ignore", "pipe", "inherit"] });
  const [line] = await readline.createInterface({ input: child.stdout })[Symbol.asyncIterator]().next()
    .then(({ value }) => [value ?? ""]);
  const origin = line.match(/http:\/\/[^/]+/)?.[0];
  assert.ok(origin, `scripts/serve said: ${line}`);
  return { origin, close: async () => child.kill() };
}

function get(origin, address, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === null ? {} : { "accept-encoding": acceptEncoding };
    http.get(`${origin}${address}`, { headers }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

const unpack = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };

const servers = { "scripts/serve": startScript, "the tests' server": () => serveSite(site) };
const running = {};
before(async () => {
  for (const [name, start] of Object.entries(servers)) running[name] = await start();
});
after(async () => {
  for (const server of Object.values(running)) await server.close();
});

for (const name of Object.keys(servers)) {
  test(`${name} sends the best encoding taken, with the file's own type`, async () => {
    const cases = [
      // address, Accept-Encoding, encoding sent, file, type
      ["/", "gzip, deflate, br", "br", "index.html", "text/html"],
      ["/ritmo.wasm", "br", "br", "ritmo.wasm", "application/wasm"],
      ["/main.js", "gzip", "gzip", "main.js", "text/javascript"],
      ["/fonts/DejaVuSans.ttf", "br;q=0, gzip", "gzip", "fonts/DejaVuSans.ttf", "font/ttf"],
      ["/?start=MENU_INFO", "*", "br", "index.html", "text/html"],
      ["/style.css", null, undefined, "style.css", "text/css"],
      ["/music/SD_NIVEL_1_LIFE.score", "identity", undefined, "music/SD_NIVEL_1_LIFE.score", "text/plain"],
      ["/rooms.json", "gzip, br", "br", "rooms.json", "application/json"],
    ];
    for (const [address, acceptEncoding, encoding, file, type] of cases) {
      const what = `${address} with ${acceptEncoding}`;
      const got = await get(running[name].origin, address, acceptEncoding);
      assert.equal(got.status, 200, what);
      assert.equal(got.headers["content-encoding"], encoding, what);
      assert.match(got.headers["content-type"], new RegExp(`^${type}`), what);
      assert.match(got.headers.vary ?? "", /accept-encoding/i, what);
      assert.deepEqual(unpack[encoding](got.body), fs.readFileSync(path.join(site, file)), what);
    }
    for (const address of ["/no-such-file.js", "/fonts/", "/../CMakeLists.txt"])
      assert.equal((await get(running[name].origin, address, "br")).status, 404, address);
  });
}
