// Measures how long the browser version takes, over a network throttled to a phone's 4 Mbit/s, from opening
// the page to its first main-menu frame, and to the arrival of the background package; three visits, each
// with an empty cache.  node tests/web/menu-time.mjs   (BROOM_WEB_BUILD=DIR measures another build)
import { launchBrowser, openGame, scratch, startServer } from './support.mjs';

const BYTES_PER_SECOND = 4e6 / 8;
const { server, origin } = await startServer(scratch('fixtures'));
const browser = await launchBrowser();
try {
  for (let visit = 1; visit <= 3; visit++) {
    const throttle = async (page) => {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: 40,
        downloadThroughput: BYTES_PER_SECOND,
        uploadThroughput: BYTES_PER_SECOND / 4,
      });
    };
    const started = Date.now();
    const page = await openGame(browser, origin, '', { beforeLoad: throttle });
    await page.waitForFunction(() => window.broom.lines.includes('scene: StartScene'), { polling: 'raf', timeout: 300000 });
    const menu = Date.now() - started;
    // The late package is fetched only by builds that have one the page fetches itself.
    const late = await page
      .waitForFunction(() => window.broom.lateContent, { polling: 100, timeout: 120000 })
      .then(() => `${Date.now() - started} ms`)
      .catch(() => 'not seen');
    console.log(`visit ${visit}: main menu after ${menu} ms, background package after ${late}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
