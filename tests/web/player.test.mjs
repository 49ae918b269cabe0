// What the player's hands do in the browser: sound starts only with the first touch (as phones demand),
// several fingers reach the game as separate touches, and the keyboard's focus presses the menu's buttons.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openGame, readRecording, scratch, useBrowser, waitForRun } from './support.mjs';

const problems = [];
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const web = useBrowser(scratch('player-fixtures'), problems);

// The page position of a canvas point (canvas units run up from the bottom).
async function pagePoint(page, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  return { x: rect.x + (x / 480) * rect.width, y: rect.y + rect.height - (y / 857) * rect.height };
}

// The touch script's lines of a recording, as { step, id, phase, x, y }.
function touchesOf(recording) {
  return recording
    .split('\n')
    .filter((line) => /^\d/.test(line))
    .map((line) => {
      const [step, id, phase, x, y] = line.split(' ');
      return { step: Number(step), id: Number(id), phase, x: Number(x), y: Number(y) };
    });
}

const rewardShown = () => window.broom.frames > 80;

// Headless Chromium lets sound start without a gesture whatever its autoplay flag says; a phone does not. So
// every sound context of the page starts suspended, as a phone's would, and only the page's own unlocking
// (SDL's resume on the first touch or key) may start it.
async function suspendSoundAsAPhoneWould(page) {
  await page.evaluateOnNewDocument(() => {
    const Original = window.AudioContext;
    window.AudioContext = window.webkitAudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  });
}

test('sound stays silent until the first touch, then starts', async () => {
  const page = await openGame(web.browser, web.origin, 'fixed-step&frames=400', {
    viewport: phone,
    problems,
    beforeLoad: suspendSoundAsAPhoneWould,
  });
  await page.waitForFunction(() => window.Module.SDL2 && window.Module.SDL2.audioContext && window.broom.frames > 60);
  assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'suspended');
  const { x, y } = await pagePoint(page, 40, 800);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running', { timeout: 10000 });
  await waitForRun(page);
  await page.close();
});

test('two fingers at once reach the game as two touches', async () => {
  const page = await openGame(web.browser, web.origin, 'fixed-step&frames=200&record', { viewport: phone, problems });
  await page.waitForFunction(rewardShown);
  const a = await pagePoint(page, 100, 300);
  const b = await pagePoint(page, 380, 600);
  const cdp = await page.createCDPSession();
  const points = (dy) => [
    { x: a.x, y: a.y + dy, id: 1 },
    { x: b.x, y: b.y + dy, id: 2 },
  ];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(-40) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const run = await waitForRun(page);
  assert.equal(run.exitStatus, 0);
  const touches = touchesOf(await readRecording(page));
  const downs = touches.filter((t) => t.phase === 'down');
  assert.equal(downs.length, 2, JSON.stringify(touches));
  assert.notEqual(downs[0].id, downs[1].id);
  assert.equal(downs[0].step, downs[1].step, 'both fingers came down in one step');
  const near = (t, x, y) => Math.abs(t.x - x) < 3 && Math.abs(t.y - y) < 3;
  assert.ok(downs.some((t) => near(t, 100, 300)) && downs.some((t) => near(t, 380, 600)), JSON.stringify(downs));
  for (const down of downs) {
    const own = touches.filter((t) => t.id === down.id).map((t) => t.phase);
    assert.ok(own.includes('move') && own.at(-1) === 'up', JSON.stringify(own));
  }
  await page.close();
});

test('the keyboard focus presses the menu buttons: Enter claims the first reward', async () => {
  const page = await openGame(web.browser, web.origin, 'fixed-step&frames=200&record', { problems });
  await page.waitForFunction(rewardShown);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  const run = await waitForRun(page);
  assert.ok(run.lines.some((line) => line.startsWith('XinShouYinDaoLayer::runXinShouYinDao step 2')), run.lines.slice(-20).join('\n'));
  // The press reached the game as a touch on the claim button, at canvas (245, 208).
  const downs = touchesOf(await readRecording(page)).filter((t) => t.phase === 'down');
  assert.ok(downs.length >= 1 && downs.every((t) => Math.abs(t.x - 245) < 60 && Math.abs(t.y - 208) < 40), JSON.stringify(downs));
  await page.close();
});
