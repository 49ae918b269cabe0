// What the browser tests share: a static server for build-web/ on 127.0.0.1, headless Chromium (found on
// PATH or in $CHROMIUM) driven by puppeteer-core, the game page opened with query parameters, the run's
// end awaited, and every console error and page error collected.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';

import { serve } from '../../web/serve.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const WEB_BUILD = process.env.BROOM_WEB_BUILD || join(ROOT, 'build-web');
export const NATIVE_BUILD = process.env.BROOM_NATIVE_BUILD || join(ROOT, 'build');
// The tests' npm packages live in the build folder (tests/web/run installs them), not in the source tree,
// whose folders the desktop build walks for CMake lists.
const packages = createRequire(join(WEB_BUILD, 'test-packages', 'package.json'));
const puppeteer = packages('puppeteer-core');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0) return found.stdout.trim();
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// A scratch folder that is removed when the tests end.
export function scratch(name) {
  const dir = mkdtempSync(join(tmpdir(), `broom-web-${name}-`));
  process.on('exit', () => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// Serves build-web/ with `fixtures` mounted under /fixtures/; resolves to { server, origin }.
export async function startServer(fixtures) {
  const server = await serve(WEB_BUILD, 0, { '/fixtures/': fixtures });
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// A browser with its own empty profile, so every test starts without saved data unless it reloads.
export async function launchBrowser() {
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
    // A hidden or unfocused headless page must still get its animation frames.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    userDataDir: scratch('profile'),
    protocolTimeout: 600000,
  });
}

// Opens the game page in a context of its own (no saved data of other pages); `problems` collects console
// errors and uncaught page errors; `beforeLoad` may prepare the page (request interception) before it loads.
// Closing the page closes its context.
export async function openGame(browser, origin, query, { viewport, problems = [], beforeLoad } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // A loaded machine can take minutes where an idle one takes seconds.
  page.setDefaultTimeout(300000);
  page.once('close', () => context.close().catch(() => {}));
  await page.setViewport(viewport || { width: 480, height: 857 });
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  if (beforeLoad) await beforeLoad(page);
  await page.goto(`${origin}/index.html${query ? '?' + query : ''}`);
  return page;
}

// Waits until the run is over (or failed) and answers window.broom's record of it.
export async function waitForRun(page, timeoutMs = 600000) {
  await page.waitForFunction(() => window.broom && ['finished', 'failed'].includes(window.broom.state), {
    timeout: timeoutMs,
    polling: 250,
  });
  return page.evaluate(() => ({ ...window.broom }));
}

// The save database of the page's file system, as bytes.
export async function readSave(page) {
  const bytes = await page.evaluate(() => Array.from(window.Module.FS.readFile('/save/VkSave')));
  return Buffer.from(bytes);
}

// Every row of the event store in a save database, as "key=value" lines in key order.
export function eventRows(databaseBytes) {
  const file = join(scratch('db'), 'VkSave');
  writeFileSync(file, databaseBytes);
  return execFileSync('sqlite3', [file, 'SELECT id || \'=\' || event FROM event ORDER BY id'], {
    encoding: 'utf8',
  })
    .trim()
    .split('\n');
}

// The touches the game was given, as its --record touch script (the page keeps it at /tmp/record.txt).
export async function readRecording(page) {
  return page.evaluate(() => window.Module.FS.readFile('/tmp/record.txt', { encoding: 'utf8' }));
}

export function stateOf(statsLine) {
  const match = /state=([0-9a-f]+)/.exec(statsLine || '');
  return match ? match[1] : null;
}

// Runs the desktop game headless with the given options, beside the browser; resolves to its stats line and
// save folder.
export function runNative(args, saveDir) {
  const binary = join(NATIVE_BUILD, 'broomstorm');
  if (!existsSync(binary)) throw new Error(`${binary} is missing: build the desktop version first`);
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['--headless', '--save-dir', saveDir, '--stats', ...args], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.stderr.on('data', (chunk) => (err = (err + chunk).slice(-2000)));
    child.on('error', reject);
    child.on('close', (status) => {
      if (status !== 0) reject(new Error(`broomstorm ${args.join(' ')} exited with ${status}: ${err}`));
      else resolve({ stats: out.split('\n').find((line) => line.startsWith('stats: ')), saveDir });
    });
  });
}

// A test file's browser: the static server over `fixtures` and headless Chromium start before its tests and
// close after them, and the file fails if the browser console reported an error into `problems`.
export function useBrowser(fixtures, problems) {
  const web = { server: null, origin: null, browser: null };
  before(async () => {
    ({ server: web.server, origin: web.origin } = await startServer(fixtures));
    web.browser = await launchBrowser();
  });
  after(async () => {
    await web.browser?.close();
    web.server?.close();
    assert.deepEqual(problems, [], 'the browser console reported errors');
  });
  return web;
}
