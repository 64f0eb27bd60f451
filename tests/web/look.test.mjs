// The browser draws what the desktop draws: the cover and a frame of play of one seeded self-played
// game, caught at the same tick in the page (WebGL) and in a headless desktop run (the CPU
// compositor), are alike but for edges moved by a pixel.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { buildWeb, close, launch, open, root, serve } from './browser.mjs';
import { catchFrames, caughtFrame, decodePng, offPixels, patches } from './frames.mjs';

const desktop = process.env.THREEBOARDS_DESKTOP || join(root, 'build-release/desktop/threeboards');
const cover = 120, play = 600; // the cover shown; the second throw's ball in flight
const tolerance = 24; // per channel: the two renderers blend and sample a little differently
// Edges drawn apart by sampling (the CPU compositor samples turned pictures nearest, WebGL
// linearly) stay thin lines; a picture missing or a colour off leaves a patch.
const mostOff = 0.005;

// The scene is day or night by the local hour, and the night sky's stars are scattered anew each
// run; a zone where it is midday now gives both programs the same day scene, without stars.
const hour = new Date().getUTCHours();
const ahead = ((12 - hour + 36) % 24) - 12;
process.env.TZ = ahead === 0 ? 'Etc/GMT' : `Etc/GMT${ahead > 0 ? '-' : '+'}${Math.abs(ahead)}`;

let server, browser, work;
const drawn = {};

// One headless desktop run of the seeded game, its frames `cover` and `play` as PNG bytes.
function desktopFrames(run) {
  const shots = join(work, `shots${run}`);
  execFileSync(desktop, ['--headless', '--autoplay', '--games', '1', '--seed', '1', '--frames', String(play),
                         '--screenshot', shots, '--every', String(cover), '--data-dir', join(work, `data${run}`)],
               { stdio: 'ignore', env: { ...process.env, LC_ALL: 'C' } });
  const frame = (n) => readFileSync(join(shots, `frame-${String(n).padStart(6, '0')}.png`));
  return { [cover]: frame(cover), [play]: frame(play) };
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'threeboards-look-'));
  const first = desktopFrames(1), second = desktopFrames(2);
  for (const n of [cover, play]) {
    // What moves by chance (particles) must not be on these frames, or no comparison holds.
    assert.ok(first[n].equals(second[n]), `frame ${n} differs between two desktop runs of one seed`);
    drawn[n] = 'data:image/png;base64,' + first[n].toString('base64');
  }
  server = await serve(buildWeb);
  browser = await launch();
});
after(async () => {
  await close(browser);
  server.close();
  rmSync(work, { recursive: true, force: true });
});

// Frames `wanted` of the seeded game in the page, one tick a browser frame; `before` runs first.
async function pageFrames(wanted, before) {
  const page = await open(browser, server.base, '?autoplay&seed=1&speed=1', {
    before: before ? `${catchFrames(wanted)};(${before})()` : catchFrames(wanted),
  });
  const frames = {};
  for (const n of wanted) frames[n] = await caughtFrame(page, n, 60);
  await page.close();
  return frames;
}

// How the page's frame `n` differs from the desktop's: the share of pixels off, and those in patches.
async function compare(n, address) {
  const page = await decodePng(browser, address);
  const reference = await decodePng(browser, drawn[n]);
  const { count, mask } = offPixels(page, reference, tolerance);
  return { share: count / (page.width * page.height), patch: patches(mask, page.width, page.height) };
}

// Keeps both pictures of a failed comparison where a developer can look at them.
function keep(n, address) {
  const dir = mkdtempSync(join(tmpdir(), 'threeboards-look-failed-'));
  writeFileSync(join(dir, `page-${n}.png`), Buffer.from(address.split(',')[1], 'base64'));
  writeFileSync(join(dir, `desktop-${n}.png`), Buffer.from(drawn[n].split(',')[1], 'base64'));
  return dir;
}

test('the cover and a frame of play look as on the desktop', async () => {
  const frames = await pageFrames([cover, play]);
  for (const n of [cover, play]) {
    const { share, patch } = await compare(n, frames[n]);
    const where = `(${patch.left},${patch.top})-(${patch.right},${patch.bottom})`;
    if (patch.count > 0 || share > mostOff) {
      assert.fail(`frame ${n}: ${(share * 100).toFixed(2)} % of pixels off, ${patch.count} in patches at ${where}; ` +
                  `both pictures in ${keep(n, frames[n])}`);
    }
  }
});

// The comparison's own check: the cover drawn without its logo must not pass.
test('the cover without its logo does not pass', async () => {
  const withoutLogo = () => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      // Each script of the page assigns Module again; it is wrapped once.
      set: (value) => {
        if (value === module) return;
        module = value;
        const started = value.onRuntimeInitialized;
        value.onRuntimeInitialized = () => { module.FS.unlink('/res/ui/logo.png'); if (started) started(); };
      },
    });
  };
  const frames = await pageFrames([cover], withoutLogo);
  const { patch } = await compare(cover, frames[cover]);
  assert.ok(patch.count > 1000, `only ${patch.count} pixels in patches without the logo`);
});
