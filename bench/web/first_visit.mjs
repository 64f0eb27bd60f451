#!/usr/bin/env node
// The browser build's first visit at 1x: the bytes the page fetches (each file gzipped at -9, as
// `gzip -9c FILE | wc -c`) against the 5 MB goal, and the time from navigation start to the game's
// first frame (the page's mark "threeboards:first-frame") against the 1 s goal, cold (a fresh
// profile: empty cache) and warm (a reload), over loopback in headless Chromium. Beside the game
// runs a bare page that draws one WebGL frame: the browser's own floor on this machine.
//
// usage: node bench/web/first_visit.mjs [BUILD_WEB_DIR] [--runs N]   (after scripts/web.sh)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { buildWeb, close, launch, serve } from '../../tests/web/browser.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Math.max(1, Number(args.splice(runsAt, 2)[1]) || 1) : 5;
const dir = resolve(args[0] || buildWeb);
const kByteGoal = 5e6;
const kFrameGoalMs = 1000;

const bare = mkdtempSync(join(tmpdir(), 'threeboards-bare-'));
writeFileSync(join(bare, 'index.html'), `<!doctype html>
<canvas id="c" width="480" height="800"></canvas><script>
  requestAnimationFrame(function () {
    const gl = document.getElementById('c').getContext('webgl2');
    gl.clearColor(0.2, 0.4, 0.6, 1); gl.clear(gl.COLOR_BUFFER_BIT);
    performance.mark('threeboards:first-frame');
  });
</script>`);

const server = await serve(dir, { bare });
const browser = await launch();
const gzipped = (file) => execFileSync('gzip', ['-9c', join(dir, file)], { maxBuffer: 1 << 26 }).length;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One visit of `path` preferring `languages` in `context`: the files fetched and the first frame.
async function visit(context, path, languages) {
  const page = await context.newPage();
  await page.setViewport({ width: 480, height: 800, deviceScaleFactor: 1 });
  const list = JSON.stringify(languages);
  await page.evaluateOnNewDocument(`Object.defineProperty(navigator, 'languages', { get: () => ${list} });`);
  const files = new Set();
  page.on('requestfinished', (request) => {
    const name = new URL(request.url()).pathname.slice(1) || 'index.html';
    if (!name.startsWith('bare/') && request.response()?.ok()) files.add(name);
  });
  await page.goto(server.base + path);
  await page.waitForFunction(() => performance.getEntriesByName('threeboards:first-frame').length > 0,
                             { timeout: 60000, polling: 20 });
  const ms = await page.evaluate(() => performance.getEntriesByName('threeboards:first-frame')[0].startTime);
  await page.close();
  return { files: [...files], ms };
}

// Cold: each run in a fresh context (empty cache); warm: a second visit in the same context.
async function times(path, languages) {
  const cold = [], warm = [];
  let files = [];
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createIncognitoBrowserContext();
    const first = await visit(context, path, languages);
    cold.push(first.ms);
    files = first.files;
    warm.push((await visit(context, path, languages)).ms);
    await context.close();
  }
  return { files, cold: median(cold), warm: median(warm) };
}

try {
  const floor = await times('bare/', ['en-US']);
  console.log(`first visit at 1x, ${dir}`);
  console.log(`  median of ${runs} runs; goals ${kByteGoal / 1e6} MB and ${kFrameGoalMs} ms`);
  for (const [label, languages] of [['English', ['en-US', 'en']], ['German', ['de-DE', 'de']]]) {
    const result = await times('', languages);
    let total = 0, raw = 0;
    const sizes = result.files.sort().map((file) => {
      const bytes = gzipped(file);
      total += bytes;
      raw += statSync(join(dir, file)).size;
      return `${file} ${(bytes / 1e6).toFixed(3)}`;
    });
    const ratio = (ms) => (ms / kFrameGoalMs).toFixed(3);
    console.log(`  ${label}: ${sizes.join(', ')} (raw ${(raw / 1e6).toFixed(2)} MB)`);
    const share = (total / kByteGoal).toFixed(3);
    console.log(`    bytes gzipped  ${(total / 1e6).toFixed(3)} MB   ratio to the goal = ${share}`);
    console.log(`    first frame    cold ${result.cold.toFixed(0)} ms  warm ${result.warm.toFixed(0)} ms` +
                `   ratio to the goal = ${ratio(result.cold)} cold, ${ratio(result.warm)} warm`);
  }
  console.log(`  bare WebGL page: first frame cold ${floor.cold.toFixed(0)} ms  warm ${floor.warm.toFixed(0)} ms`);
} finally {
  await close(browser);
  server.close();
  rmSync(bare, { recursive: true, force: true });
}
