// One game on every platform: games of ten seeds recorded by the desktop program play back in the
// browser to the same score, gold and event digest.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { buildWeb, close, launch, open, root, serve, waitForLine } from './browser.mjs';

const desktop = process.env.THREEBOARDS_DESKTOP || join(root, 'build-release/desktop/threeboards');
const seeds = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];
// Among them 4 and 6, whose games part at ticks 2063 and 2572 unless the browser's program rotates
// its bodies with the desktop library's sines (engine/core/TrigSymbols.cpp).
let server, browser, recorded;

before(async () => {
  assert.ok(existsSync(desktop), `no desktop program at ${desktop} (set THREEBOARDS_DESKTOP)`);
  recorded = mkdtempSync(join(tmpdir(), 'threeboards-replays-'));
  for (const seed of seeds) {
    const data = mkdtempSync(join(tmpdir(), 'threeboards-data-'));
    execFileSync(desktop, ['--headless', '--autoplay', '--games', '1', '--seed', String(seed), '--data-dir', data],
                 { stdio: 'ignore', env: { ...process.env, LC_ALL: 'C' } });
    copyFileSync(join(data, 'replays/last.replay'), join(recorded, `seed${seed}.replay`));
    rmSync(data, { recursive: true, force: true });
  }
  server = await serve(buildWeb, { recorded });
  browser = await launch();
});
after(async () => {
  await close(browser);
  server.close();
  rmSync(recorded, { recursive: true, force: true });
});

for (const seed of seeds) {
  test(`seed ${seed} recorded on the desktop plays back the same in the browser`, async () => {
    const page = await open(browser, server.base, `?replay=recorded/seed${seed}.replay&speed=60`);
    const outcome = await waitForLine(page, /played back to its summary as recorded|went differently|refused|went astray|did not reach/, 240);
    assert.match(outcome.input, /played back to its summary as recorded/, page.lines.filter((l) => /replay/.test(l)).join('\n'));
    await page.close();
  });
}
