// Headless Chromium on the built page: a static server of build-web/ on 127.0.0.1 and a browser
// with WebGL through SwiftShader, both ended by close(). Chromium comes from THREEBOARDS_CHROMIUM
// or PATH.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.data': 'application/octet-stream' };

export function serve(dir) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = join(dir, path || 'index.html');
    try {
      if (!file.startsWith(dir) || !statSync(file).isFile()) throw new Error('not found');
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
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
// page's console lines gather in page.lines.
export async function open(browser, base, query = '', { width = 480, height = 800, ratio = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true });
  page.lines = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.lines.push('page error: ' + error.message));
  await page.goto(base + query, { waitUntil: 'load' });
  return page;
}

// Waits until a console line matches `pattern`; returns the match (throws after `seconds`).
export async function waitForLine(page, pattern, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    for (const line of page.lines) {
      const match = line.match(pattern);
      if (match) return match;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no line ${pattern} in ${seconds} s; last lines:\n${page.lines.slice(-15).join('\n')}`);
}
