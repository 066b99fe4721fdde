// The built page served from 127.0.0.1 on a port of the system's choosing, as scripts/serve serves
// it: a file's brotli or gzip form (FILE.br, FILE.gz beside it) with its Content-Encoding when the
// browser takes that encoding, else the file as it is. For the page's tests and its benchmark.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

export const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".json": "application/json", ".ttf": "font/ttf", ".score": "text/plain",
  ".txt": "text/plain" };

// Best first.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// The encodings an Accept-Encoding header takes, without those it gives a q of 0.
export function accepted(header = "") {
  const taken = new Set();
  for (const part of header.split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// What answers a request for `file` (already known to exist): the path sent and its encoding.
export function choose(file, acceptEncoding) {
  const taken = accepted(acceptEncoding);
  for (const [encoding, suffix] of ENCODINGS)
    if ((taken.has(encoding) || taken.has("*")) && fs.existsSync(file + suffix)) return { sent: file + suffix, encoding };
  return { sent: file, encoding: null };
}

// Starts the server; `onSent(relativePath, bytes)` hears of every file sent. Resolves to
// { origin, close }.
export async function serveSite(site, { onSent = () => {} } = {}) {
  // Headers as long as a page address may be: a test asks for a room with a name of 100 kB.
  const server = http.createServer({ maxHeaderSize: 1 << 20 }, (request, response) => {
    const file = path.join(site, decodeURIComponent(new URL(request.url, "http://x").pathname));
    const target = file.endsWith("/") ? path.join(file, "index.html") : file;
    if (!target.startsWith(site) || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const { sent, encoding } = choose(target, request.headers["accept-encoding"]);
    const body = fs.readFileSync(sent);
    onSent(path.relative(site, target), body.length);
    response.writeHead(200, {
      "content-type": TYPES[path.extname(target)] ?? "application/octet-stream",
      "vary": "accept-encoding",
      ...(encoding ? { "content-encoding": encoding } : {}),
    });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
