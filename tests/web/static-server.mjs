// A plain static file server on 127.0.0.1 (any free port): files and their types, no other headers,
// as the cheapest web host serves them. `failing` names paths answered with 503, for the fault tests.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };

export function serveStatic(dir, failing = new Set()) {
  return new Promise((resolve) => {
    const counts = new Map();
    const server = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      const file = path.join(dir, path.normalize(name));
      counts.set(name, (counts.get(name) || 0) + 1);
      if (!file.startsWith(dir) || failing.has(name) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(failing.has(name) ? 503 : 404).end();
        return;
      }
      const body = fs.readFileSync(file);
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length });
      res.end(body);
    });
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ url, counts, failing, close: () => server.close() });
    });
  });
}
