// The page's bridge for what the phone's Java side does: the store page opened from the cover when
// config.json names one, and the share picture offered through the Web Share API where the browser
// shares files, else downloaded.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { buildWeb, close, designToPage, launch, open, serve, waitForEvent } from './browser.mjs';

const storePath = 'store-page.html';
let site, server, browser;

// build-web/ with a config.json beside the page naming the store page.
before(async () => {
  site = mkdtempSync(join(tmpdir(), 'threeboards-site-'));
  for (const name of readdirSync(buildWeb)) if (name !== 'obj') symlinkSync(join(buildWeb, name), join(site, name));
  writeFileSync(join(site, storePath), '<!doctype html><title>store</title>');
  server = await serve(site);
  writeFileSync(join(site, 'config.json'), JSON.stringify({ storeUrl: server.base + storePath }));
  browser = await launch();
});
after(async () => {
  await close(browser);
  server.close();
  rmSync(site, { recursive: true, force: true });
});

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const tap = async (page, x, y) => { const at = designToPage(page, x, y); await page.touchscreen.tap(at.x, at.y); };
const notOpened = (page) => page.lines.filter((l) => /address not opened/.test(l));

// config.json arriving late, after the content: the program must wait for it.
const slowConfig = () => {
  const fetchNow = window.fetch.bind(window);
  window.fetch = (address, ...rest) => String(address).endsWith('config.json')
    ? new Promise((r) => setTimeout(r, 2000)).then(() => fetchNow(address, ...rest))
    : fetchNow(address, ...rest);
};

test('the cover opens the store page named in config.json', async () => {
  const page = await open(browser, server.base, '', { before: slowConfig });
  await waitForEvent(page, 'CoverPush');
  await pause(500); // buttons take no touch while the cover comes in
  const opened = browser.waitForTarget((t) => t.url() === server.base + storePath, { timeout: 10000 });
  await tap(page, 375, 103); // the middle button of the bottom row
  await waitForEvent(page, 'OpenUrl', 10);
  const store = await (await opened).page();
  // The game tells the player when the page could not open it; it did open.
  await pause(300);
  assert.deepEqual(notOpened(page), []);
  assert.equal(await store.evaluate(() => window.opener), null);
  await store.close();
  await page.close();
});

// Web Share stood in for, by window.threeboardsShareMode: 'share' records the files shared,
// 'refuse' turns the share down as a browser may (not the player's cancel), 'none' shares no files.
const shareStandIn = () => {
  window.threeboardsShareMode = 'share';
  window.threeboardsShared = [];
  navigator.canShare = (data) => window.threeboardsShareMode !== 'none' && Array.isArray(data?.files) && data.files.length > 0;
  navigator.share = async (data) => {
    if (window.threeboardsShareMode === 'refuse') throw new DOMException('refused', 'NotAllowedError');
    const files = await Promise.all(data.files.map(async (f) => ({
      name: f.name, type: f.type, head: Array.from(new Uint8Array(await f.slice(0, 8).arrayBuffer())),
    })));
    window.threeboardsShared.push({ text: data.text, files });
  };
};
// The kind of picture its first bytes say it is.
const kindOf = (head) => (head[0] === 0xff && head[1] === 0xd8 && head[2] === 0xff ? 'image/jpeg'
  : head[0] === 0x89 && String.fromCharCode(...head.slice(1, 4)) === 'PNG' ? 'image/png' : 'not a picture');

// A game played by hand at 30 ticks a frame until its clock runs out, the revive declined, and the
// share screen opened from the game-over screen.
async function openShareScreen(page) {
  await waitForEvent(page, 'CoverPush');
  await pause(500);
  await tap(page, 375, 534); // PLAY
  await waitForEvent(page, 'GameStart');
  await pause(800);
  const over = () => page.events.includes('RevivePush') || page.events.includes('GameOverPush');
  for (let throws = 0; throws < 8 && !over(); ++throws) {
    const from = designToPage(page, 210, 268), to = designToPage(page, 370, 468);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let k = 1; k <= 5; k++) {
      await page.touchscreen.touchMove(from.x + ((to.x - from.x) * k) / 5, from.y + ((to.y - from.y) * k) / 5);
      await pause(50);
    }
    await page.touchscreen.touchEnd();
    await pause(800);
  }
  if (page.events.includes('RevivePush')) {
    await pause(1000);
    await tap(page, 375, 442); // NO THANKS
  }
  await waitForEvent(page, 'GameOverPush', 10);
  await pause(1000);
  await tap(page, 588, 203); // share
  await waitForEvent(page, 'SharePush', 10);
  await pause(1000);
}

test('the share picture goes to Web Share with its file, else it is downloaded', async () => {
  const page = await open(browser, server.base, '?seed=1&speed=30', { before: shareStandIn });
  const downloads = mkdtempSync(join(tmpdir(), 'threeboards-downloads-'));
  try {
    const cdp = await page.target().createCDPSession();
    // Each download is kept under its own id; its suggested name is told as it begins.
    const begun = {}, completed = [];
    cdp.on('Browser.downloadWillBegin', (e) => { begun[e.guid] = e.suggestedFilename; });
    cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') completed.push(e.guid); });
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
    await openShareScreen(page);

    await tap(page, 480, 203); // SHARE
    await page.waitForFunction(() => window.threeboardsShared.length > 0, { timeout: 10000 });
    const [shared] = await page.evaluate(() => window.threeboardsShared);
    assert.equal(shared.files.length, 1);
    assert.notEqual(kindOf(shared.files[0].head), 'not a picture');
    assert.equal(shared.files[0].type, kindOf(shared.files[0].head), `the file ${shared.files[0].name}`);
    assert.match(shared.text, /\S/);

    // A share refused, and a browser that cannot share files, leave the picture as a download.
    for (const mode of ['refuse', 'none']) {
      const before = completed.length;
      await page.evaluate((m) => { window.threeboardsShareMode = m; }, mode);
      await pause(500);
      await tap(page, 480, 203);
      const end = Date.now() + 10000;
      while (Date.now() < end && completed.length === before) await pause(100);
      assert.equal(completed.length, before + 1, `${mode}: no picture downloaded`);
      const guid = completed[before];
      assert.equal(begun[guid], shared.files[0].name, mode);
      assert.equal(kindOf([...readFileSync(join(downloads, guid)).subarray(0, 8)]), shared.files[0].type, mode);
    }
    assert.equal(await page.evaluate(() => window.threeboardsShared.length), 1);
  } finally {
    await page.close();
    rmSync(downloads, { recursive: true, force: true });
  }
});
