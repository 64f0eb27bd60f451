// The save in the browser's storage: kept across a reload and a new browser process, bad data in
// it kept aside as on the desktop, and storage refused told to the player once.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { buildWeb, close, launch, open, serve, waitForLine, waitForStorage } from './browser.mjs';

let server;
before(async () => { server = await serve(buildWeb); });
after(() => server.close());

// A seeded self-played game that ends with gold (seed 3 gains 28), then every save stored.
async function playForGold(browser) {
  const page = await open(browser, server.base, '?autoplay&seed=3&speed=60');
  await waitForLine(page, /game 1 over with/, 240);
  await waitForLine(page, /Save 'savedata' Data: 0:[1-9]/, 30);
  await waitForStorage(page);
  const saved = page.lines.filter((l) => /Save 'savedata' Data:/.test(l)).pop().match(/'savedata' Data: (.*)/)[1];
  return { page, saved };
}

test('a reload and a new browser process find the same save', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'threeboards-profile-'));
  try {
    let browser = await launch(profile);
    const { page, saved } = await playForGold(browser);
    await page.reload({ waitUntil: 'load' });
    page.lines.length = 0;
    assert.equal((await waitForLine(page, /Load 'savedata' Data: (.*)/))[1], saved);
    await close(browser);

    browser = await launch(profile);
    const again = await open(browser, server.base);
    assert.equal((await waitForLine(again, /Load 'savedata' Data: (.*)/))[1], saved);
    await close(browser);
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test('bad data in storage is kept aside and the game plays on', async () => {
  const browser = await launch();
  try {
    const page = await open(browser, server.base);
    await waitForLine(page, /No savedata Found/);
    await page.evaluate(() => {
      FS.writeFile('/data/savedata', new Uint8Array([0xff, 0x00, 0x13, 0x37, 0x80, 0x81]));
      Module.flushStorage();
    });
    await waitForStorage(page);
    await page.reload({ waitUntil: 'load' });
    page.lines.length = 0;
    await waitForLine(page, /savedata' (is damaged|can't be read|is there but can't be read)/);
    await page.waitForFunction(() => window.Module && Module.calledRun);
    const kept = await page.evaluate(() => FS.readdir('/data').filter((n) => n !== 'savedata' && n.includes('savedata')));
    assert.ok(kept.length > 0 || page.lines.some((l) => /left as it is/.test(l)), page.lines.join('\n'));
  } finally {
    await close(browser);
  }
});

test('storage refused is told on a toast once and the game plays on', async () => {
  const browser = await launch();
  try {
    const page = await open(browser, server.base, '', {
      before: () => { IDBFactory.prototype.open = () => { throw new DOMException('refused', 'SecurityError'); }; },
    });
    await waitForLine(page, /INFO toast: This browser keeps no storage/);
    await waitForLine(page, /No savedata Found/);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(page.lines.filter((l) => /INFO toast: This browser keeps no storage/.test(l)).length, 1);
  } finally {
    await close(browser);
  }
});
