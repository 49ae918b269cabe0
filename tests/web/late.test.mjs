// The late package (the battle's pictures and the second tune) held back by the network: the menu plays
// without it, a battle started before it came waits behind the loading bar, and once it is there the run goes
// on and ends as the desktop's does with the same touches; a boss's art shows once it came; a package that
// never comes is given up, and the game plays on without its pictures.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { NATIVE_BUILD, ROOT, openGame, runNative, scratch, stateOf, useBrowser, waitForRun } from './support.mjs';

const fixtures = scratch('late-fixtures');
const problems = [];

const web = useBrowser(fixtures, problems);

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
  const page = await openGame(web.browser, web.origin, `touch-script=${script.url}&seed=3&fixed-step&frames=700&stats`, {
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
  assert.equal(stateOf(run.stats), stateOf((await native).stats));
  await page.close();
});

test('a late package that never comes is given up with a log line, and the battle plays on without it', async () => {
  const script = toBattleScript();
  const late = holdLatePackage();
  // The browser reports each refused download of the package; nothing else may be reported.
  const reported = [];
  // A few seconds of the battle after its start are enough to see it play on.
  const page = await openGame(web.browser, web.origin, `touch-script=${script.url}&seed=3&fixed-step&frames=520&stats`, {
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

// The gallery's step that shows a sprite resource, counted from the desktop gallery's list of what it shows
// (one step per action of each sprite resource, in the order it lists them).
function galleryStepOf(id) {
  const listed = spawnSync(join(NATIVE_BUILD, 'broomstorm'), ['--headless', '--gallery', '--fixed-step', '--frames', '3', '--save-dir', scratch('gallery-save')], {
    encoding: 'utf8',
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
  });
  let step = 0;
  for (const line of listed.stderr.split('\n')) {
    const match = /^gallery: spx (\d+) actions=(\d+)/.exec(line);
    if (!match) continue;
    if (match[1] === id) return step;
    step += Math.max(1, Number(match[2]));
  }
  throw new Error(`the gallery does not list ${id}`);
}

// How many pixels of the middle of the canvas differ from its corner's colour (the gallery's backdrop).
async function drawnPixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${data}`;
    await picture.decode();
    const canvas = document.createElement('canvas');
    canvas.width = picture.width;
    canvas.height = picture.height;
    const context = canvas.getContext('2d');
    context.drawImage(picture, 0, 0);
    const backdrop = context.getImageData(2, picture.height - 3, 1, 1).data;
    const middle = context.getImageData(picture.width / 4, picture.height / 4, picture.width / 2, picture.height / 2).data;
    let drawn = 0;
    for (let i = 0; i < middle.length; i += 4) {
      const difference = Math.abs(middle[i] - backdrop[0]) + Math.abs(middle[i + 1] - backdrop[1]) + Math.abs(middle[i + 2] - backdrop[2]);
      if (difference > 30) drawn++;
    }
    return drawn;
  }, png);
}

test('a boss held back by the network is shown with its art once its package came', async () => {
  // The gallery, tapped on to the first boss's art (every tap shows the next step).
  const boss = galleryStepOf('2400001');
  const taps = [];
  for (let k = 1; k <= boss; k++) taps.push(`${20 + 3 * k} 0 down 240 400`, `${21 + 3 * k} 0 up 240 400`);
  writeFileSync(join(fixtures, 'to-boss.touch'), taps.join('\n') + '\n');
  const shown = 20 + 3 * boss + 30;
  const late = holdLatePackage();
  const page = await openGame(web.browser, web.origin, `gallery&fixed-step&frames=${shown + 600}&touch-script=/fixtures/to-boss.touch`, {
    problems,
    beforeLoad: late.beforeLoad,
  });
  // The first of the battle's pictures holds the gallery; the boss comes after it.
  await page.waitForFunction(() => window.broom.holding);
  late.release();
  // Some steps after the last tap the boss's art is on the screen (the gallery stays 2 s on a step).
  await page.waitForFunction((steps) => window.broom.frames - window.broom.heldFrames >= steps, {}, shown);
  const drawn = await drawnPixels(page);
  assert.ok(drawn > 2000, `only ${drawn} pixels of the boss were drawn`);
  const record = await page.evaluate(() => ({ ...window.broom }));
  assert.ok(record.holds >= 1 && record.lateContent);
  assert.ok(!record.lines.some((line) => line.includes('~~')), record.lines.filter((line) => line.includes('~~')).join('\n'));
  await page.close();
});
