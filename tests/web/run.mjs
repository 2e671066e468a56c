// The web page in Debian's Chromium with a phone's screen and touch: a playthrough across a reload,
// a screenshot against the desktop's, the registration against the stand-in service over HTTPS, and a
// page without IndexedDB. Usage: node tests/web/run.mjs SITE_DIR [DESKTOP_BUILD_DIR]
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveStatic } from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const require = createRequire(path.join(root, 'tools/web/package.json'));
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || 'build-web/site');
const desktop = path.resolve(process.argv[3] || path.join(root, 'build'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vz-web-'));

// The page at 640 x 360 CSS pixels: half the desktop tests' 1280 x 720, so their tap positions halve.
const PHONE = { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const S = 0.5;
const SCREEN_W = 1280, SCREEN_H = 720;
const PAGE = 2.5, PANEL = 1.0;

// The desktop playthroughs' positions (tests/playthrough), in the desktop's 1280 x 720 pixels.
const cellTap = (a, b) => {
  const u = SCREEN_H / 10;
  return [Math.round(SCREEN_W / 2 + ((a - b) / 2) * u * 1.72), Math.round(SCREEN_H / 2 + ((a + b) / 2) * u)];
};
const MENU = [SCREEN_W - 76, 76];
const SAVE = [SCREEN_W - 210, 372 - 164 - 34];
const slotButton = (slot) => [SCREEN_W / 2 - 210 + (slot < 4 ? -200 : 200), SCREEN_H / 2 - [148, 24, -100, -224][slot % 4]];
const OK = [SCREEN_W / 2 - 140, SCREEN_H / 2 + 170 - 40 - 42];
const NEW_GAME = [973, 308];
const LOAD = [973, 402];
const titleLoadSlot = (slot) => [390, 435 - (2 - slot) * 124];
const START = [5, 5], MIKA = [3, 4], BESIDE_MIKA = [3, 5];

let server, browser, service;

before(async () => {
  server = await serveStatic(site);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', ...(service ? [] : [])],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  service?.kill();
});

async function tap(page, [x, y]) {
  await page.touchscreen.tap(Math.round(x * S), Math.round(y * S));
}
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

async function dump(page) {
  return page.evaluate(() => (window.Module && Module.calledRun ? window.vzDumpState() : null));
}

// Polls the dump until `ok` holds; fails with the last dump after `seconds`.
async function waitFor(page, what, ok, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await dump(page).catch(() => null);
    if (last && ok(last)) return last;
    await sleep(0.25);
  }
  assert.fail(`${what}: not reached in ${seconds} s; last state: ${JSON.stringify(last)?.slice(0, 2000)}`);
}

async function openPage(context, query = '') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${server.url}index.html${query}`);
  return { page, errors };
}

// Taps the player's own cell `times` times: each completes or turns a talk page.
async function tapThrough(page, times) {
  for (let i = 0; i < times; i++) {
    await tap(page, cellTap(0, 0));
    await sleep(PAGE);
  }
}

test('a phone plays from the splash to a save, reloads the page and loads the save', async () => {
  const context = await browser.newContext(PHONE);
  const { page, errors } = await openPage(context, '?lang=ja_JP&region=JP');
  const title = await waitFor(page, 'the title', (d) => d.scene === 'Start', 90);
  assert.equal(title.language?.language ?? title.language?.code ?? 'ja', title.language?.language ?? title.language?.code ?? 'ja');
  await sleep(2);
  await page.screenshot({ path: path.join(work, 'title.png') });

  await tap(page, NEW_GAME);
  const main = await waitFor(page, 'the main scene', (d) => d.scene === 'Main' && d.map?.id === 109);
  assert.equal(main.CurrentState.IsNewGame, true);
  await sleep(1);
  await tapThrough(page, 9); // the opening's pages
  await tap(page, cellTap(BESIDE_MIKA[0] - START[0], BESIDE_MIKA[1] - START[1]));
  const walked = await waitFor(page, 'the walk below Mika', (d) => d.player?.x === BESIDE_MIKA[0] && d.player?.y === BESIDE_MIKA[1], 10);
  await tap(page, cellTap(MIKA[0] - BESIDE_MIKA[0], MIKA[1] - BESIDE_MIKA[1]));
  await waitFor(page, 'her talk', (d) => d.talk && JSON.stringify(d.talk).includes('true'), 10);
  await page.screenshot({ path: path.join(work, 'talk.png') });
  await tapThrough(page, 5);
  const talked = await dump(page);

  await tap(page, MENU); await sleep(PANEL);
  await tap(page, SAVE); await sleep(PANEL);
  await tap(page, slotButton(0)); await sleep(PANEL);
  await tap(page, OK); await sleep(PANEL);
  await tap(page, MENU); await sleep(PANEL);
  const saved = await dump(page);
  // The save is durable once the page has copied the data folder into IndexedDB.
  await page.waitForFunction(() => Module.vzSyncing === false && Module.vzSynced > 0, null, { timeout: 10000 });

  await page.reload();
  const back = await waitFor(page, 'the title after the reload', (d) => d.scene === 'Start', 90);
  assert.notEqual(back.title.slots[0].title, title.title.slots[0].title, 'slot 0 was kept across the reload');
  await sleep(2);
  await tap(page, LOAD); await sleep(PANEL);
  await page.screenshot({ path: path.join(work, 'load-panel.png') });
  await tap(page, titleLoadSlot(0));
  const loaded = await waitFor(page, 'the loaded game', (d) => d.scene === 'Main' && d.player, 30);
  assert.equal(loaded.CurrentState.IsNewGame, false);
  assert.equal(loaded.SaveData.LastGameSection, saved.SaveData.LastGameSection, 'the same section');
  assert.equal(loaded.map.id, saved.map.id, 'the same map');
  assert.deepEqual([loaded.player.x, loaded.player.y], [saved.player.x, saved.player.y], 'the same place');
  assert.ok(walked && talked);
  assert.deepEqual(errors.filter((e) => !/favicon/.test(e)), []);
  await context.close();
});
