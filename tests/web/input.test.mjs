// The page's input and life: a touch starting a game, Escape closing a popup, a hidden page
// pausing the game, and the set of pictures chosen by the screen's pixel ratio.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import { buildWeb, close, designToPage, launch, open, serve, waitForEvent } from './browser.mjs';

// Each test in a browser of its own, on fresh storage (a first visit).
let server, browser;
before(async () => { server = await serve(buildWeb); });
after(() => server.close());
beforeEach(async () => { browser = await launch(); });
afterEach(() => close(browser));

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function startGame(page) {
  await waitForEvent(page, 'CoverPush');
  const play = designToPage(page, 375, 534);
  await page.touchscreen.tap(play.x, play.y);
  await waitForEvent(page, 'GameStart');
  await pause(800);
}

test('Escape closes a popup', async () => {
  const page = await open(browser, server.base);
  await waitForEvent(page, 'CoverPush');
  await pause(500);
  const gift = designToPage(page, 172, 342);
  await page.touchscreen.tap(gift.x, gift.y);
  await waitForEvent(page, 'PresentPush', 10);
  await pause(500);
  await page.keyboard.press('Escape');
  await waitForEvent(page, 'PresentPop', 10);
  await page.close();
});

test('a hidden page pauses the game', async () => {
  const page = await open(browser, server.base);
  await startGame(page);
  assert.ok(!page.events.includes('Paused'));
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitForEvent(page, 'Paused', 10);
  await page.close();
});

test('the pixel ratio chooses the set of pictures', async () => {
  for (const [ratio, wantsX2] of [[1, false], [2, true]]) {
    const requested = [];
    const page = await browser.newPage();
    page.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await page.setViewport({ width: 480, height: 800, deviceScaleFactor: ratio, hasTouch: true });
    await page.goto(server.base, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    assert.equal(requested.includes('/x2.data'), wantsX2, `ratio ${ratio}: ${requested.join(' ')}`);
    assert.ok(requested.includes('/res.data'));
    await page.close();
  }
});
