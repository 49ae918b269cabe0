// A small static file server for the browser build, on 127.0.0.1 only: the page and its files from one
// folder, with the types browsers insist on (application/wasm for streaming compilation), compressed for
// browsers that accept it where that pays. Other folders can be mounted under a URL prefix (the browser tests
// serve their touch scripts that way).
//   node web/serve.mjs FOLDER [PORT]
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a URL path names inside `root`, or null when it would leave the folder or names no file.
function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const path = resolve(root, '.' + (decoded.endsWith('/') ? decoded + 'index.html' : decoded));
  if (path !== root && !path.startsWith(root + sep)) return null;
  try {
    return statSync(path).isFile() ? path : null;
  } catch {
    return null;
  }
}

// Files are sent compressed to browsers that accept it when that makes them at least a tenth smaller (code,
// text, the first content package with its tables and font); the packages of pictures and tunes barely
// shrink and go as they are. Each file is compressed once, and again only when it changes.
const compressed = new Map();
function gzipped(file) {
  const { mtimeMs, size } = statSync(file);
  const known = compressed.get(file);
  if (known && known.mtimeMs === mtimeMs && known.size === size) return known.bytes;
  const bytes = gzipSync(readFileSync(file));
  const worth = bytes.length <= size * 0.9 ? bytes : null;
  compressed.set(file, { mtimeMs, size, bytes: worth });
  return worth;
}

// Starts serving; resolves to the server once it listens (port 0 picks a free one: see server.address()).
export function serve(folder, port = 8080, mounts = {}) {
  const roots = [['/', resolve(folder)], ...Object.entries(mounts).map(([prefix, dir]) => [prefix, resolve(dir)])];
  // The longest prefix wins, so a mount is not shadowed by the main folder.
  roots.sort((a, b) => b[0].length - a[0].length);
  const server = createServer((request, response) => {
    const urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
    const [prefix, root] = roots.find(([p]) => urlPath.startsWith(p));
    const file = request.method === 'GET' || request.method === 'HEAD' ? fileFor(root, '/' + urlPath.slice(prefix.length)) : null;
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    const body = /\bgzip\b/.test(request.headers['accept-encoding'] || '') ? gzipped(file) : null;
    if (body) {
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
    } else {
      headers['Content-Length'] = statSync(file).size;
    }
    if (body || request.headers['accept-encoding']) headers.Vary = 'Accept-Encoding';
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else if (body) response.end(body);
    else createReadStream(file).pipe(response);
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, port ? Number(port) : 8080).catch((error) => {
    console.error(`web/serve.mjs: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
}
