// Headless Chromium on the built page: a static server of build-web/ on 127.0.0.1 and a browser
// with WebGL through SwiftShader, both ended by close(). Chromium comes from THREEBOARDS_CHROMIUM
// or PATH.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const buildWeb = process.env.THREEBOARDS_WEB_DIR || join(root, 'build-web');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.data': 'application/octet-stream' };

// Serves `dir` at / and each directory of `mounts` ({ prefix: dir }) under /prefix/.
export function serve(dir, mounts = {}) {
  const server = createServer((request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    let base = dir;
    for (const [prefix, mounted] of Object.entries(mounts)) {
      if (path.startsWith(prefix + '/')) { base = mounted; path = path.slice(prefix.length + 1); }
    }
    const file = join(base, path || 'index.html');
    try {
      if (!file.startsWith(base) || !statSync(file).isFile()) throw new Error('not found');
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => {
    server.base = `http://127.0.0.1:${server.address().port}/`;
    done(server);
  }));
}

function chromiumPath() {
  if (process.env.THREEBOARDS_CHROMIUM) return process.env.THREEBOARDS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set THREEBOARDS_CHROMIUM)');
}

// A browser with its own fresh profile; `profile` keeps one across launches (a new browser process
// on the same storage).
export async function launch(profile) {
  const userDataDir = profile || mkdtempSync(join(tmpdir(), 'threeboards-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), userDataDir, args, headless: 'new' });
  browser.profileDir = userDataDir;
  browser.ownsProfile = !profile;
  return browser;
}

export async function close(browser) {
  await browser.close();
  if (browser.ownsProfile) rmSync(browser.profileDir, { recursive: true, force: true });
}

// Opens `query` of the page at `size` CSS pixels and `ratio` device pixels per CSS pixel; the
// page's console lines gather in page.lines, the game's events (names) in page.events. `before`
// runs in the page before its own scripts.
export async function open(browser, base, query = '', { width = 480, height = 800, ratio = 1, before } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true });
  page.lines = [];
  page.events = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.lines.push('page error: ' + error.message));
  await page.exposeFunction('threeboardsTestEvent', (name) => page.events.push(name));
  await page.evaluateOnNewDocument(() => {
    addEventListener('threeboards:event', (e) => window.threeboardsTestEvent(e.detail.name));
  });
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(base + query, { waitUntil: 'load' });
  return page;
}

async function until(what, check, seconds, page) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = check();
    if (found) return found;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no ${what} in ${seconds} s; last lines:\n${page.lines.slice(-15).join('\n')}`);
}

// Waits until a console line matches `pattern`; returns the match (throws after `seconds`).
export function waitForLine(page, pattern, seconds = 60) {
  return until(`line ${pattern}`, () => {
    for (const line of page.lines) {
      const match = line.match(pattern);
      if (match) return match;
    }
    return null;
  }, seconds, page);
}

// Waits until the game has sent the event `name` `count` times.
export function waitForEvent(page, name, seconds = 60, count = 1) {
  return until(`event ${name}`, () => page.events.filter((e) => e === name).length >= count, seconds, page);
}

// Waits until every save has reached the browser's storage.
export async function waitForStorage(page, seconds = 30) {
  await page.waitForFunction(() => window.Module && Module.storageFlushes > 0 && !Module.storageBusy(),
                             { timeout: seconds * 1000, polling: 50 });
}

// The design area (750 x 1334) fitted into the page: a design point to CSS pixels.
export function designToPage(page, x, y) {
  const { width, height } = page.viewport();
  const scale = Math.min(width / 750, height / 1334);
  return { x: (width - 750 * scale) / 2 + x * scale, y: (height - 1334 * scale) / 2 + (1334 - y) * scale };
}
