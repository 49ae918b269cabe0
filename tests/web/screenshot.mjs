// Takes the README's picture of the browser version: the page on a phone-sized portrait touch screen,
// during the first start's reward panel.  node tests/web/screenshot.mjs OUT.png
import { launchBrowser, openGame, scratch, startServer, waitForRun } from './support.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node tests/web/screenshot.mjs OUT.png');
  process.exit(2);
}
const { server, origin } = await startServer(scratch('fixtures'));
const browser = await launchBrowser();
try {
  const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const page = await openGame(browser, origin, 'fixed-step&frames=400&seed=1', { viewport: phone });
  await page.waitForFunction(() => window.broom.frames >= 360, { timeout: 300000 });
  await page.screenshot({ path: out });
  await waitForRun(page);
} finally {
  await browser.close();
  server.close();
}
