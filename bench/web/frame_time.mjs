#!/usr/bin/env node
// Frame time of the page against the desktop's GL window: one seeded self-played game in each, in
// real time, and the time each frame's work takes (the page: the animation frame's callback, then
// again with its drawing waited for; the desktop: its --frame-stats, event polling to present).
// Prints both and their ratio.
//   node bench/web/frame_time.mjs [--frames N] [--seed N]
// Needs build-web/ (scripts/web.sh), build-release/ and xvfb-run; run it on a quiet machine.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { buildWeb, close, launch, open, root, serve } from '../../tests/web/browser.mjs';

const { values } = parseArgs({ options: { frames: { type: 'string', default: '1200' }, seed: { type: 'string', default: '1' } } });
const frames = Number(values.frames), seed = Number(values.seed);
const warmUp = 60; // the first second loads pictures and sounds
const desktop = process.env.THREEBOARDS_DESKTOP || join(root, 'build-release/desktop/threeboards');

// Page code: the time of each animation frame's callback and from one frame's start to the next.
// With `finished`, a pixel read back after the callback makes the frame's time hold the drawing
// itself too, which WebGL otherwise hands to the browser's GPU process to do later.
function timeFrames(finished) {
  const request = window.requestAnimationFrame.bind(window);
  const pixel = new Uint8Array(4);
  let gl = null;
  const times = { work: [], interval: [] };
  let last = 0;
  window.threeboardsFrameTimes = times;
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    if (last) times.interval.push(start - last);
    last = start;
    callback(time);
    if (finished) {
      const canvas = document.getElementById('canvas');
      gl = gl || canvas.getContext('webgl2') || canvas.getContext('webgl');
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    }
    times.work.push(performance.now() - start);
  });
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const rank = (f) => sorted[Math.max(1, Math.ceil(f * sorted.length)) - 1];
  return { frames: sorted.length, mean: sorted.reduce((s, v) => s + v, 0) / sorted.length, p50: rank(0.5), p99: rank(0.99), max: sorted.at(-1) };
}

async function pageRun(finished) {
  const server = await serve(buildWeb);
  const browser = await launch();
  try {
    const page = await open(browser, server.base, `?autoplay&seed=${seed}`, { before: `(${timeFrames})(${finished})` });
    await page.waitForFunction((n) => window.threeboardsFrameTimes.work.length >= n, { timeout: (frames / 30 + 60) * 1000, polling: 500 }, frames + warmUp);
    const times = await page.evaluate(() => window.threeboardsFrameTimes);
    return { work: stats(times.work.slice(warmUp, warmUp + frames)), interval: stats(times.interval.slice(warmUp, warmUp + frames)) };
  } finally {
    await close(browser);
    server.close();
  }
}

function desktopRun() {
  const dir = mkdtempSync(join(tmpdir(), 'threeboards-bench-'));
  try {
    const file = join(dir, 'frames.txt');
    execFileSync('xvfb-run', ['-a', '-s', '-screen 0 600x900x24', desktop, '--renderer', 'gl', '--autoplay', '--games', '1',
                              '--seed', String(seed), '--frames', String(frames + warmUp), '--frame-stats', file,
                              '--data-dir', join(dir, 'data')],
                 { stdio: 'ignore', env: { ...process.env, LC_ALL: 'C', SDL_AUDIODRIVER: 'dummy' } });
    const text = readFileSync(file, 'utf8');
    const number = (key) => Number(text.match(new RegExp(`^${key} (\\S+)`, 'm'))[1]);
    return { frames: number('frames'), p50: number('p50-ms'), p99: number('p99-ms'), max: number('max-ms'), over: number('over-16.7ms') };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const ms = (v) => v.toFixed(2).padStart(7);
const row = (name, t) => `${name.padEnd(30)}${String(t.frames).padStart(7)} ${ms(t.mean)} ${ms(t.p50)} ${ms(t.p99)} ${ms(t.max)}`;
const web = await pageRun(false);
const drawn = await pageRun(true);
const gl = desktopRun();
console.log(`seed ${seed}, ${frames} frames after ${warmUp} of warm-up (the desktop's stats hold all its frames and no mean)`);
console.log(`${''.padEnd(30)} frames    mean     p50     p99     max  (ms)`);
console.log(row("page, the frame's callback", web.work));
console.log(row('page, frame to frame', web.interval));
console.log(row("page, callback and drawing", drawn.work));
console.log(row('page, frame to frame', drawn.interval));
console.log(`${'desktop GL, the frame'.padEnd(30)}${String(gl.frames).padStart(7)}       - ${ms(gl.p50)} ${ms(gl.p99)} ${ms(gl.max)}   (${gl.over} over 16.7 ms)`);
const ratio = (t) => `p50 ${(t.p50 / gl.p50).toFixed(2)}, p99 ${(t.p99 / gl.p99).toFixed(2)}`;
console.log(`page / desktop: callback ${ratio(web.work)}; callback and drawing ${ratio(drawn.work)}`);
console.log(`page at ${(1000 / web.interval.mean).toFixed(1)} frames a second (${(1000 / drawn.interval.mean).toFixed(1)} with the drawing waited for)`);
