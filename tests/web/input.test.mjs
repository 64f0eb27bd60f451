// The page's input and life: a touch starting a game, a touch drag throwing, Escape closing a
// popup, a hidden page pausing the game, and the set of pictures chosen by the screen's pixel ratio.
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
  // PLAY takes no touch while the cover is still coming in.
  await pause(500);
  const play = designToPage(page, 375, 534);
  await page.touchscreen.tap(play.x, play.y);
  await waitForEvent(page, 'GameStart');
  await pause(800);
}

// A finger from the ball to up and to the right, in steps, then lifted.
async function touchThrow(page) {
  const from = designToPage(page, 210, 268);
  const to = designToPage(page, 370, 468);
  await page.touchscreen.touchStart(from.x, from.y);
  for (let k = 1; k <= 5; k++) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * k) / 5, from.y + ((to.y - from.y) * k) / 5);
    await pause(50);
  }
  await page.touchscreen.touchEnd();
}

// The clock starts with the first throw and the game ends with the throw after it runs out: at 30
// ticks a frame, touch throws end a game in seconds only when each lift throws.
test('a throw made with touch events', async () => {
  const page = await open(browser, server.base, '?speed=30');
  await startGame(page);
  const over = () => page.events.some((e) => e === 'RevivePush' || e === 'GameOverPush');
  for (let throws = 0; throws < 8 && !over(); ++throws) {
    await touchThrow(page);
    await pause(800);
  }
  assert.ok(over(), `no end of game after the throws: ${page.events.join(' ')}`);
  await page.close();
});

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
