// The browser build in headless Chromium, against the desktop build: the same seeded run ends in the same
// state, the same first run (reward, tutorials, a battle to the results) in the same event store, saves
// survive a reload, a hidden tab pauses the game, a phone-sized touch screen plays it, and nothing is
// reported to the browser console as an error.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  ROOT,
  eventRows,
  openGame,
  readSave,
  runNative,
  scratch,
  stateOf,
  useBrowser,
  waitForRun,
} from './support.mjs';

const fixtures = scratch('fixtures');
const problems = [];

const web = useBrowser(fixtures, problems);

// The first-run touches of the tutorial tests as a recording: a fixed seed and clock, so that both builds
// see the same day and the same random numbers.
function firstRunRecording() {
  const touches = readFileSync(join(ROOT, 'tests/tutorial/first-run.touch'), 'utf8');
  const file = join(fixtures, 'first-run.rec');
  writeFileSync(file, `# seed 7\n# time 1767225600\n${touches}`);
  return { file, url: '/fixtures/first-run.rec' };
}

test('the page loads the content and reaches the start scene', async () => {
  const page = await openGame(web.browser, web.origin, 'fixed-step&frames=240&stats', { problems });
  const run = await waitForRun(page);
  assert.equal(run.state, 'finished');
  assert.equal(run.exitStatus, 0);
  assert.ok(run.lines.includes('scene: StartScene'), run.lines.slice(-20).join('\n'));
  assert.ok(!run.lines.some((line) => line.includes('~~')), 'a load failure was logged');
  await page.close();
});

test('a seeded run of the built-in player ends in the same state as on the desktop', async () => {
  const options = ['--seed', '1', '--autoplay', '--fixed-step', '--frames', '1200'];
  const native = runNative(options, scratch('native-save'));
  const page = await openGame(web.browser, web.origin, 'seed=1&autoplay&fixed-step&frames=1200&stats', { problems });
  const run = await waitForRun(page);
  assert.equal(run.exitStatus, 0);
  assert.ok(stateOf(run.stats), run.stats);
  assert.equal(stateOf(run.stats), stateOf((await native).stats));
  await page.close();
});

test('the scripted first run ends with the desktop event store, and a reload keeps gold and best score', async () => {
  const recording = firstRunRecording();
  // Long enough for the unprotected play after the last lesson to end at the results.
  const native = runNative(['--replay', recording.file, '--frames', '4500'], scratch('native-save'));
  const page = await openGame(web.browser, web.origin, `replay=${recording.url}&frames=4500&stats`, { problems });
  const run = await waitForRun(page);
  assert.equal(run.exitStatus, 0);
  assert.ok(run.lines.includes('scene: BalanceScene'), 'the battle did not reach the results');
  assert.ok(run.savesWritten > 0, 'no save reached IndexedDB');

  const browserRows = eventRows(await readSave(page));
  const nativeRows = eventRows(readFileSync(join((await native).saveDir, 'VkSave')));
  assert.deepEqual(browserRows, nativeRows);
  const gold = browserRows.find((row) => row.startsWith('1='));
  const best = browserRows.find((row) => row.startsWith('2='));
  assert.ok(gold && gold !== '1=0' && best && best !== '2=0', browserRows.join(' '));

  // A new visit starts from what IndexedDB kept.
  await page.goto(`${web.origin}/index.html?fixed-step&frames=2`);
  await waitForRun(page);
  const kept = eventRows(await readSave(page));
  assert.ok(kept.includes(gold), kept.join(' '));
  assert.ok(kept.includes(best), kept.join(' '));
  await page.close();
});

test('a hidden tab stops the game and pauses the battle when it comes back', async () => {
  // The first run's touches up to the first battle's dialogue, as a plain touch script.
  const touches = readFileSync(join(ROOT, 'tests/tutorial/first-run.touch'), 'utf8')
    .split('\n')
    .filter((line) => !/^\d/.test(line) || Number(line.split(' ')[0]) < 380);
  writeFileSync(join(fixtures, 'to-battle.touch'), touches.join('\n') + '\n');
  const page = await openGame(web.browser, web.origin, 'touch-script=/fixtures/to-battle.touch&seed=3&fixed-step&frames=700&stats', {
    problems,
  });
  await page.waitForFunction(() => window.broom.lines.includes('GameScene::onEnter done'), { timeout: 120000 });
  const setHidden = (hidden) =>
    page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { value, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: value ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await setHidden(true);
  const hiddenAt = await page.evaluate(() => window.broom.frames);
  await page.waitForFunction((start) => window.broom.frames > start + 30, {}, hiddenAt);
  await setHidden(false);
  const run = await waitForRun(page);
  assert.equal(run.exitStatus, 0);
  const background = run.lines.indexOf('GameApp::applicationDidEnterBackground');
  const foreground = run.lines.indexOf('GameApp::applicationWillEnterForeground');
  assert.ok(background >= 0 && foreground > background, run.lines.slice(-30).join('\n'));
  assert.ok(run.lines.includes('battle: paused'), 'the battle was not paused');
  // The animation frames went on while hidden, the game's steps did not.
  assert.ok(run.frames >= 700 + 30, `${run.frames} animation frames for 700 steps`);
  await page.close();
});

test('on a phone-sized portrait touch screen the canvas fills the width and a tap reaches the game', async () => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const page = await openGame(web.browser, web.origin, 'fixed-step&frames=200&stats', { viewport: phone, problems });
  await page.waitForFunction(() => window.broom.lines.some((line) => line.includes('step 1 (frame')), {
    timeout: 120000,
  });
  const box = await page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { x: rect.x, y: rect.y, width: rect.width, height: rect.height, pixels: document.getElementById('canvas').width };
  });
  assert.equal(Math.round(box.width), 390);
  assert.ok(Math.abs(box.height - (390 * 857) / 480) < 1.5, `height ${box.height}`);
  assert.ok(Math.abs(box.y - (844 - box.height) / 2) < 1.5, `top ${box.y}`);
  // The drawing buffer follows the device's pixel ratio, for sharp art on a phone.
  assert.equal(box.pixels, 390 * 3);
  // The claim button of the first-run reward, at canvas (245, 208): canvas units run up from the bottom.
  await page.waitForFunction(() => window.broom.frames > 80);
  await page.touchscreen.tap(box.x + (245 / 480) * box.width, box.y + box.height - (208 / 857) * box.height);
  const run = await waitForRun(page);
  assert.ok(run.lines.some((line) => line.startsWith('XinShouYinDaoLayer::runXinShouYinDao step 2')), run.lines.slice(-20).join('\n'));
  await page.close();
});

test('a wrong query parameter is reported on the page and nothing runs', async () => {
  const cases = [
    { query: 'frames=many', says: "bad value 'many' for --frames" },
    { query: 'launch-rockets', says: "unknown option '--launch-rockets'" },
    { query: 'save-dir=/tmp', says: "'save-dir' cannot be used in the browser" },
    { query: 'touch-script=http://example.invalid/t.touch', says: "'touch-script' must name a file of this site" },
  ];
  for (const { query, says } of cases) {
    const page = await openGame(web.browser, web.origin, query, { problems });
    const run = await waitForRun(page);
    assert.equal(run.state, 'failed', query);
    assert.equal(run.frames, 0, query);
    const shown = await page.evaluate(() => document.getElementById('message').textContent);
    assert.ok(shown.includes(says), `${query}: ${shown}`);
    await page.close();
  }
});
