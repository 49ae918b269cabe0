// The page's static server: files of its folder with the types browsers need, and nothing outside it.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../../web/serve.mjs';
import { scratch } from './support.mjs';

const base = scratch('serve');
const site = join(base, 'site');
let server;
let origin;

before(async () => {
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(site, 'index.html'), '<p>page</p>');
  writeFileSync(join(site, 'game.wasm'), 'wasm');
  writeFileSync(join(site, 'code.js'), 'let x = 1;\n'.repeat(100));
  // Bytes that do not repeat, as in a package of pictures.
  writeFileSync(join(site, 'pack.data'), randomBytes(1000));
  writeFileSync(join(site, 'sub', 'a.txt'), 'a');
  writeFileSync(join(base, 'secret.txt'), 'secret');
  mkdirSync(join(base, 'extra'));
  writeFileSync(join(base, 'extra', 'touches.txt'), 'touches');
  server = await serve(site, 0, { '/fixtures/': join(base, 'extra') });
  origin = `http://127.0.0.1:${server.address().port}`;
});

after(() => server.close());

test('what shrinks is sent compressed to whoever accepts it; what does not keeps its length', async () => {
  const cases = [
    { path: '/code.js', accepts: 'gzip', encoding: 'gzip' },
    { path: '/code.js', accepts: 'identity', encoding: null },
    { path: '/pack.data', accepts: 'gzip', encoding: null },
  ];
  for (const c of cases) {
    const response = await fetch(origin + c.path, { headers: { 'Accept-Encoding': c.accepts } });
    const body = Buffer.from(await response.arrayBuffer());
    assert.equal(response.headers.get('content-encoding'), c.encoding, `${c.path} ${c.accepts}`);
    assert.deepEqual(body, readFileSync(join(site, c.path)), `${c.path} ${c.accepts}`);
    if (!c.encoding) assert.equal(Number(response.headers.get('content-length')), body.length, c.path);
  }
});

test('files are served with their types; paths that leave the folder are not', async () => {
  const cases = [
    { path: '/', status: 200, type: 'text/html; charset=utf-8', body: '<p>page</p>' },
    { path: '/game.wasm', status: 200, type: 'application/wasm', body: 'wasm' },
    { path: '/sub/a.txt', status: 200, body: 'a' },
    { path: '/fixtures/touches.txt', status: 200, body: 'touches' },
    { path: '/missing.js', status: 404 },
    { path: '/sub', status: 404 },
    { path: '/%2e%2e/secret.txt', status: 404 },
    { path: '/sub/%2e%2e%2f%2e%2e%2fsecret.txt', status: 404 },
    { path: '/fixtures/%2e%2e/secret.txt', status: 404 },
    { path: '/%E0%A4%A', status: 404 },
    { path: '/index.html%00.txt', status: 404 },
  ];
  for (const c of cases) {
    const response = await fetch(origin + c.path);
    const body = await response.text();
    assert.equal(response.status, c.status, c.path);
    if (c.type) assert.equal(response.headers.get('content-type'), c.type, c.path);
    if (c.body) assert.equal(body, c.body, c.path);
    assert.ok(!body.includes('secret'), c.path);
  }
});
