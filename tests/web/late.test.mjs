// The late package (the battle's pictures and the second tune) held back by the network: the menu plays
// without it, a battle started before it came waits behind the loading bar, and once it is there the run goes
// on and ends as the desktop's does with the same touches; a package that never comes is given up, and the
// game plays on without its pictures.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { ROOT, launchBrowser, openGame, runNative, scratch, startServer, stateOf, waitForRun } from './support.mjs';

const fixtures = scratch('late-fixtures');
let server;
let origin;
let browser;
const problems = [];

before(async () => {
  ({ server, origin } = await startServer(fixtures));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  assert.deepEqual(problems, [], 'the browser console reported errors');
});

// The first run's touches up to the first battle's dialogue: the reward, the menus' lessons, the battle.
function toBattleScript() {
  const touches = readFileSync(join(ROOT, 'tests/tutorial/first-run.touch'), 'utf8')
    .split('\n')
    .filter((line) => !/^\d/.test(line) || Number(line.split(' ')[0]) < 380);
  const file = join(fixtures, 'to-battle.touch');
  writeFileSync(file, touches.join('\n') + '\n');
  return { file, url: '/fixtures/to-battle.touch' };
}

// Holds every request for the late package until `release` is called; `fail` answers them with an error.
function holdLatePackage() {
  const held = [];
  let released = false;
  let failing = false;
  return {
    beforeLoad: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (!request.url().endsWith('/late.data')) request.continue();
        else if (failing) request.respond({ status: 503, body: 'unavailable' });
        else if (released) request.continue();
        else held.push(request);
      });
    },
    requested: () => held.length > 0,
    release: () => {
      released = true;
      for (const request of held.splice(0)) request.continue();
    },
    fail: () => {
      failing = true;
      for (const request of held.splice(0)) request.respond({ status: 503, body: 'unavailable' });
    },
  };
}

test('the menu plays before the late package came; the battle waits for it and then ends as on the desktop', async () => {
  const script = toBattleScript();
  const args = ['--touch-script', script.file, '--seed', '3', '--fixed-step', '--frames', '700'];
  const native = runNative(args, scratch('late-native'));
  const late = holdLatePackage();
  const page = await openGame(browser, origin, `touch-script=${script.url}&seed=3&fixed-step&frames=700&stats`, {
    problems,
    beforeLoad: late.beforeLoad,
  });
  // The reward is claimed and the menus' lessons go on while the battle's pictures are still out.
  await page.waitForFunction(() => window.broom.lines.some((line) => line.startsWith('XinShouYinDaoLayer::runXinShouYinDao step 2')));
  assert.ok(late.requested(), 'the late package was not asked for while the menu ran');
  assert.equal(await page.evaluate(() => window.broom.lateContent), false);

  // The battle's first frame finds its pictures missing: the game holds, its steps wait.
  await page.waitForFunction(() => window.broom.holding);
  const heldAt = await page.evaluate(() => window.broom.lines.length);
  const shown = await page.evaluate(() => ({
    loading: !document.getElementById('loading').classList.contains('done'),
    text: document.getElementById('loading-text').textContent,
  }));
  assert.ok(shown.loading && shown.text.startsWith('Loading the battle'), JSON.stringify(shown));
  await page.waitForFunction((start) => window.broom.frames > start + 30, {}, await page.evaluate(() => window.broom.frames));
  assert.equal(await page.evaluate(() => window.broom.lines.length), heldAt, 'the game went on while it held');

  late.release();
  const run = await waitForRun(page);
  assert.equal(run.exitStatus, 0);
  assert.ok(run.lateContent && !run.holding && run.holds >= 1, JSON.stringify({ lateContent: run.lateContent, holds: run.holds }));
  assert.ok(!run.lines.some((line) => line.includes('~~ late picture')), 'a late picture was missing');
  assert.equal(stateOf(run.stats), stateOf(native));
  await page.close();
});

test('a late package that never comes is given up with a log line, and the battle plays on without it', async () => {
  const script = toBattleScript();
  const late = holdLatePackage();
  // The browser reports each refused download of the package; nothing else may be reported.
  const reported = [];
  // A few seconds of the battle after its start are enough to see it play on.
  const page = await openGame(browser, origin, `touch-script=${script.url}&seed=3&fixed-step&frames=520&stats`, {
    problems: reported,
    beforeLoad: late.beforeLoad,
  });
  await page.waitForFunction(() => window.broom.holding);
  late.fail();
  const run = await waitForRun(page);
  const refused = reported.filter((line) => line.includes('status of 503'));
  problems.push(...reported.filter((line) => !refused.includes(line)));
  assert.equal(refused.length, 3, 'the download was not tried three times');
  assert.equal(run.exitStatus, 0);
  assert.equal(run.lateContent, false);
  assert.ok(run.lines.includes('LateFiles ~~ the late files did not arrive: what needs them goes without'), run.lines.slice(-20).join('\n'));
  // Every late picture is named: the map's, and the three bosses' among them.
  for (const picture of ['r5/900001.png', 'r5/800002.png', 'r5/2400001.png', 'r7/bigAngle-texture.png', 'r7/dragon-texture.png'])
    assert.ok(run.lines.some((line) => line.startsWith(`ImageLoader ~~ late picture (${picture}) is missing`)), picture);
  assert.ok(run.lines.includes('GameScene::onEnter done'));
  await page.close();
});
