// Each language's own pictures come in a package of their own: fetched for the language the
// browser prefers (or the player chose on the about screen, and saved) before a screen shows them,
// never for English, and a failed fetch leaves the English pictures and one line in the log.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  buildWeb, close, designToPage, launch, open, serve, waitForEvent, waitForStorage,
} from './browser.mjs';

// One browser; each visit in a context of its own (fresh storage and cache: a first visit).
let server, browser;
before(async () => {
  server = await serve(buildWeb);
  browser = await launch();
});
after(async () => {
  await close(browser);
  server.close();
});

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const prefer = (languages) =>
  `Object.defineProperty(navigator, 'languages', { get: () => ${JSON.stringify(languages)} });`;

// A first visit preferring `languages` at `ratio` device pixels a CSS pixel; `answer(request, path)`
// may hold or refuse a language's package (true when it took the request). Requests' paths gather
// in page.requested.
async function visit(languages, { answer = () => false, ratio = 1 } = {}) {
  const context = await browser.createIncognitoBrowserContext();
  const requested = [];
  // open() takes its page from here, so every request of the page passes `answer` first.
  const host = {
    newPage: async () => {
      const page = await context.newPage();
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        const path = new URL(request.url()).pathname;
        requested.push(path);
        if (!(path.startsWith('/lang-') && answer(request, path))) request.continue();
      });
      return page;
    },
  };
  const page = await open(host, server.base, '', { before: prefer(languages), ratio });
  page.requested = requested;
  page.context = context;
  await waitForEvent(page, 'CoverPush');
  // The cover's buttons come in; then its pictures stand still.
  await pause(1500);
  return page;
}

// The cover's PLAY button, the word on it, as the page shows it.
function playWord(page) {
  const centre = designToPage(page, 375, 534);
  return page.screenshot({ clip: { x: centre.x - 50, y: centre.y - 14, width: 100, height: 28 } });
}

const languagePackages = (page) => page.requested.filter((path) => path.startsWith('/lang-'));

test('the preferred language\'s pictures are fetched and shown, English fetches none', async () => {
  const english = await visit(['en-US', 'en']);
  assert.deepEqual(languagePackages(english), []);
  const englishWord = await playWord(english);
  await english.context.close();

  const german = await visit(['de-DE', 'de']);
  assert.deepEqual(languagePackages(german).sort(), ['/lang-de.data', '/lang-de.json']);
  assert.ok(!(await playWord(german)).equals(englishWord), 'the cover shows the English word');
  await german.context.close();

  // No network for it: the cover comes with the English pictures and says why once.
  const refuse = (request) => {
    request.abort('internetdisconnected');
    return true;
  };
  const offline = await visit(['de-DE'], { answer: refuse });
  const lines = offline.lines.filter((line) => /pictures of language de were not fetched/.test(line));
  assert.equal(lines.length, 1, offline.lines.join('\n'));
  assert.ok((await playWord(offline)).equals(englishWord), 'the cover without its package is not the English one');
  await offline.context.close();
});

test('at 2x the language\'s 2x pictures come too, and the 2x set is still chosen', async () => {
  const page = await visit(['de-DE'], { ratio: 2 });
  assert.deepEqual(languagePackages(page).sort(),
                   ['/lang-de-x2.data', '/lang-de-x2.json', '/lang-de.data', '/lang-de.json']);
  const refused = page.lines.filter((line) => /content set .* is not used/.test(line));
  assert.deepEqual(refused, []);
  await page.context.close();
});

test('the about screen fetches the next language before anything changes; the next visit starts in it', async () => {
  const held = [];
  const page = await visit(['en-US'], {
    answer: (request, path) => {
      if (path !== '/lang-es.data' || held.length) return false;  // the first one is held
      held.push(request);
      return true;
    },
  });
  const englishWord = await playWord(page);
  const about = designToPage(page, 483, 100);
  await page.touchscreen.tap(about.x, about.y);
  await waitForEvent(page, 'AboutPush', 10);
  await pause(800);
  const language = designToPage(page, 375, 404);
  await page.touchscreen.tap(language.x, language.y);
  // Back while the pictures come: the about screen waits for them.
  await pause(300);
  const back = designToPage(page, 375, 204);
  await page.touchscreen.tap(back.x, back.y);
  await pause(700);
  assert.equal(held.length, 1, page.requested.join(' '));
  assert.ok(!page.events.includes('AboutPop'), 'the about screen closed before the pictures came');
  held[0].continue();
  await waitForEvent(page, 'AboutPop', 10);
  await pause(1500);
  assert.ok(!(await playWord(page)).equals(englishWord), 'the cover still shows the English word');

  // The next visit starts in the saved choice and fetches its package before the cover.
  await waitForStorage(page);
  page.requested.length = 0;
  page.lines.length = 0;
  page.events.length = 0;
  await page.reload({ waitUntil: 'load' });
  await waitForEvent(page, 'CoverPush');
  const chosen = /showing 'es' \(the player's choice\)/;
  assert.ok(page.lines.some((line) => chosen.test(line)), page.lines.join('\n'));
  assert.deepEqual(languagePackages(page).sort(), ['/lang-es.data', '/lang-es.json']);
  await page.context.close();
});

// A page opened behind another has no frames until it is shown: its cover is still built once
// the language's package is there, as an English one's is at once.
test('a page opened behind another builds its cover in the fetched language', async () => {
  const context = await browser.createIncognitoBrowserContext();
  const pages = await Promise.all([1, 2].map(() => open(context, server.base, '', { before: prefer(['de']) })));
  assert.equal(await pages[0].evaluate(() => document.visibilityState), 'hidden');
  await Promise.all(pages.map((page) => waitForEvent(page, 'CoverPush', 20)));
  await context.close();
});
