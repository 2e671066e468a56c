// The web page in Debian's Chromium with a phone's screen and touch: a playthrough across a reload
// (state compared through the page's dump), its main scene against the desktop's headless screenshot
// of the same save, the registration against the stand-in service over HTTPS, a browser without
// IndexedDB, and a download that fails. Usage: node tests/web/run.mjs SITE_DIR [DESKTOP_BUILD_DIR]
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

const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const desktop = path.resolve(process.argv[3] || path.join(root, 'build'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vz-web-'));

// A phone held sideways, 640 x 360 CSS pixels: half the desktop tests' 1280 x 720, so their tap
// positions (tests/playthrough) halve.
const PHONE = { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const W = 1280, H = 720, S = 0.5;
const PAGE = 2.5, PANEL = 1.0;
const cellTap = (a, b) => [W / 2 + ((a - b) / 2) * (H / 10) * 1.72, H / 2 + ((a + b) / 2) * (H / 10)];
const MENU = [W - 76, 76];
const SAVE = [W - 210, 372 - 164 - 34];
const slotButton = (slot) => [W / 2 - 210 + (slot < 4 ? -200 : 200), H / 2 - [148, 24, -100, -224][slot % 4]];
const OK = [W / 2 - 140, H / 2 + 170 - 40 - 42];
const NEW_GAME = [973, 308];
const LOAD = [973, 402];
const TITLE_SLOT_0 = [390, 187];
const START = [5, 5], MIKA = [3, 4], BESIDE_MIKA = [3, 5];
const ADULT_ID = '110105199003074560';
const CLOCK = '2026-12-25T20:59:40+08:00';

let server, browser, service, servicePort, certificate;

// A certificate for 127.0.0.1 that only this test's browser profile trusts (by its key's hash).
function makeCertificate() {
  const cert = path.join(work, 'cert.pem'), key = path.join(work, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert,
    '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  const spki = execFileSync('sh', ['-c', `openssl x509 -in ${cert} -pubkey -noout | openssl pkey -pubin -outform der |
    openssl dgst -sha256 -binary | base64`]).toString().trim();
  return { cert, key, spki };
}

function startService(origin) {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(desktop, 'virizavo-playtime-service'), ['--listen', '127.0.0.1:0',
      '--cert', certificate.cert, '--key', certificate.key, '--data-dir', path.join(work, 'service'),
      '--clock', CLOCK, '--allow-origin', origin], { stdio: ['ignore', 'pipe', 'pipe'] });
    const log = [];
    child.stderr.on('data', (d) => log.push(String(d)));
    child.stdout.on('data', (d) => {
      const m = String(d).match(/listening on https:\/\/127\.0\.0\.1:(\d+)/);
      if (m) resolve({ child, port: Number(m[1]), log });
    });
    child.on('exit', (code) => reject(new Error(`the service stopped (${code}): ${log.join('')}`)));
  });
}

before(async () => {
  server = await serveStatic(site);
  certificate = makeCertificate();
  const started = await startService(server.url.replace(/\/$/, ''));
  service = started.child;
  servicePort = started.port;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', `--ignore-certificate-errors-spki-list=${certificate.spki}`],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  service?.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
const tap = (page, [x, y]) => page.touchscreen.tap(Math.round(x * S), Math.round(y * S));

async function dump(page) {
  return page.evaluate(() => (window.Module && Module.calledRun ? window.vzDumpState() : null));
}

// Polls the page's dump until `ok` holds; fails with the last one after `seconds`.
async function waitFor(page, what, ok, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await dump(page).catch(() => null);
    if (last && ok(last)) return last;
    await sleep(0.2);
  }
  const brief = last && { scene: last.scene, map: last.map?.id, player: last.player, talk: last.talk,
    event: last.event, playtime: last.playtime, slot0: last.title?.slots?.[0] };
  assert.fail(`${what}: not reached in ${seconds} s; last state: ${JSON.stringify(brief)}`);
}

async function openPage(context, query) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${server.url}index.html${query}`);
  return { page, errors };
}

// Taps the player's own cell, a page's time apart, until the talk waits for nothing more (at most
// `times` taps): each tap completes or turns a page, and walks nowhere.
async function tapThrough(page, times) {
  for (let i = 0; i < times; i++) {
    await tap(page, cellTap(0, 0));
    await sleep(PAGE);
    const d = await dump(page);
    if (d.talk?.state === 'Idle' && d.event?.state === 0) return;
  }
}

// The canvas as PNG (its own pixels, not the page's scaled screenshot).
const canvasPng = async (page) => Buffer.from((await page.evaluate(() =>
  document.getElementById('canvas').toDataURL('image/png'))).split(',')[1], 'base64');

// Share of pixels whose channels differ by more than `tolerance` (decoded by the browser itself).
async function differingShare(page, a, b, tolerance = 48) {
  return page.evaluate(async ([a, b, tolerance]) => {
    const load = (src) => new Promise((ok, fail) => { const i = new Image(); i.onload = () => ok(i); i.onerror = fail; i.src = src; });
    const [x, y] = await Promise.all([load(a), load(b)]);
    if (x.width !== y.width || x.height !== y.height) return 1;
    const pixels = (img) => { const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0); return g.getImageData(0, 0, c.width, c.height).data; };
    const p = pixels(x), q = pixels(y);
    let differ = 0;
    for (let i = 0; i < p.length; i += 4) {
      if (Math.abs(p[i] - q[i]) > tolerance || Math.abs(p[i + 1] - q[i + 1]) > tolerance ||
          Math.abs(p[i + 2] - q[i + 2]) > tolerance) differ++;
    }
    return differ / (p.length / 4);
  }, [`data:image/png;base64,${a.toString('base64')}`, `data:image/png;base64,${b.toString('base64')}`, tolerance]);
}

test('a phone plays from the splash to a save, reloads the page and loads the save', async () => {
  const context = await browser.newContext(PHONE);
  const { page, errors } = await openPage(context, '?lang=ja_JP&region=JP');
  const title = await waitFor(page, 'the title', (d) => d.scene === 'Start', 90);
  await sleep(1.5); // the title's fade-in
  await page.screenshot({ path: path.join(work, 'title.png') });

  await tap(page, NEW_GAME);
  const main = await waitFor(page, 'the main scene', (d) => d.scene === 'Main' && d.talk?.state === 'Done');
  assert.equal(main.CurrentState.IsNewGame, true);
  assert.equal(main.map.id, 109);
  // One tap turns one page: the browser's emulated mouse events do not tap twice.
  const line = main.talk.currentLine;
  await tap(page, cellTap(0, 0));
  const turned = await waitFor(page, 'the next page', (d) => d.talk?.currentLine !== line, 5);
  await sleep(1);
  assert.equal((await dump(page)).talk.currentLine, line + 1, 'one tap, one page');
  assert.ok(turned);
  await tapThrough(page, 14);

  await tap(page, cellTap(BESIDE_MIKA[0] - START[0], BESIDE_MIKA[1] - START[1]));
  await waitFor(page, 'the walk below Mika', (d) => d.player?.x === BESIDE_MIKA[0] && d.player?.y === BESIDE_MIKA[1]
    && d.player.state === 'Idle', 10);
  await tap(page, cellTap(MIKA[0] - BESIDE_MIKA[0], MIKA[1] - BESIDE_MIKA[1]));
  await sleep(2);
  await page.screenshot({ path: path.join(work, 'talk.png') });
  await tapThrough(page, 14);

  await tap(page, MENU); await sleep(PANEL);
  await tap(page, SAVE); await sleep(PANEL);

  await tap(page, slotButton(0)); await sleep(PANEL);
  await tap(page, OK); await sleep(PANEL);
  await tap(page, MENU); await sleep(PANEL);
  const saved = await dump(page);
  assert.equal(saved.scene, 'Main');
  // Saved means copied into IndexedDB: the page's copy has finished.
  await page.waitForFunction(() => Module.vzSyncing === false && Module.vzSynced > 0, null, { timeout: 10000 });

  await page.reload();
  const back = await waitFor(page, 'the title after the reload', (d) => d.scene === 'Start', 90);
  assert.notEqual(back.title.slots[0].title, title.title.slots[0].title,
    `slot 0 is kept across the reload: ${JSON.stringify(back.title.slots[0])}`);
  await sleep(1.5);
  await tap(page, LOAD); await sleep(PANEL);
  await tap(page, TITLE_SLOT_0);
  const loaded = await waitFor(page, 'the loaded game', (d) => d.scene === 'Main' && d.player, 30);
  assert.equal(loaded.CurrentState.IsNewGame, false);
  assert.equal(loaded.SaveData.LastGameSection, saved.SaveData.LastGameSection, 'the same section');
  assert.equal(loaded.map.id, saved.map.id, 'the same map');
  assert.deepEqual([loaded.player.x, loaded.player.y], [saved.player.x, saved.player.y], 'the same place');

  // The same save on the desktop, headless, at the same size: the main scene looks the same.
  await sleep(4);
  const browserShot = await canvasPng(page);
  fs.writeFileSync(path.join(work, 'browser-main.png'), browserShot);
  const dataDir = path.join(work, 'desktop-data');
  fs.mkdirSync(dataDir, { recursive: true });
  const files = await page.evaluate(() => Module.FS.readdir('/data').filter((f) => !f.startsWith('.'))
    .filter((f) => Module.FS.isFile(Module.FS.stat('/data/' + f).mode))
    .map((f) => {
      const bytes = Module.FS.readFile('/data/' + f);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return [f, btoa(text)];
    }));
  for (const [name, data] of files) fs.writeFileSync(path.join(dataDir, name), Buffer.from(data, 'base64'));
  const script = path.join(work, 'desktop.txt');
  const shot = path.join(work, 'desktop-main.png');
  fs.writeFileSync(script, `wait 12\ntap ${LOAD[0] * S} ${LOAD[1] * S}\nwait 1\n` +
    `tap ${TITLE_SLOT_0[0] * S} ${TITLE_SLOT_0[1] * S}\nwait 8\nscreenshot ${shot}\n`);
  execFileSync(path.join(desktop, 'virizavo'), ['--headless', '--width', '640', '--height', '360', '--lang', 'ja_JP',
    '--region', 'JP', '--data-dir', dataDir, '--asset-dir', path.join(desktop, 'assets'), '--script', script],
  { stdio: 'ignore' });
  const share = await differingShare(page, browserShot, fs.readFileSync(shot));
  console.log(`# main scene: ${(share * 100).toFixed(2)} % of the pixels differ from the desktop's`);
  assert.ok(share < 0.05, `${(share * 100).toFixed(1)} % of the pixels differ from the desktop screenshot`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the registration form reaches the stand-in service over HTTPS from the page', async () => {
  const context = await browser.newContext(PHONE);
  const service = encodeURIComponent(`https://127.0.0.1:${servicePort}/api/fcm/`);
  const { page, errors } = await openPage(context, `?region=CN&clock=${encodeURIComponent(CLOCK)}&service=${service}`);
  await waitFor(page, 'the notice before the registration',
    (d) => d.playtime?.limitDialog?.type === 'REAL_NAME_REGISTER', 60);
  await sleep(1);
  await tap(page, [794, 510]); // 开始实名认证
  await waitFor(page, 'the registration form', (d) => d.playtime?.realNameDialog, 10);
  await sleep(0.5);
  const type = (text) => page.evaluate((t) => {
    for (const ch of t) {
      window.dispatchEvent(new KeyboardEvent('keypress', { key: ch, charCode: ch.codePointAt(0), bubbles: true }));
    }
  }, text);
  // A field takes typing from the frame after the tap that focuses it.
  await tap(page, [640, 350]); await sleep(0.3); await type('张三'); await sleep(0.3);
  await tap(page, [640, 430]); await sleep(0.3); await type(ADULT_ID); await sleep(0.3);
  await page.screenshot({ path: path.join(work, 'registration.png') });
  await tap(page, [640, 540]);
  const done = await waitFor(page, 'the registered adult', (d) => d.playtime?.user?.accountType === 4, 20);
  assert.equal(done.playtime.canvas, false, 'the kit closed its dialogs');
  assert.deepEqual(errors, []);
  await context.close();
});

test('without IndexedDB the game still runs and says once that nothing is kept', async () => {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
  const { page, errors } = await openPage(context, '?lang=zh_CN&region=JP');
  await waitFor(page, 'the title', (d) => d.scene === 'Start', 90);
  const notice = await page.locator('#notice').textContent();
  assert.match(notice, /セーブ|存档/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a failed download shows a message and a retry, and the retry starts the game', async () => {
  const context = await browser.newContext(PHONE);
  server.failing.add('boot.data');
  const { page } = await openPage(context, '?region=JP');
  await page.locator('#retry').waitFor({ timeout: 30000 });
  assert.match(await page.locator('#status-text').textContent(), /データ|数据/);
  server.failing.delete('boot.data');
  await page.locator('#retry').click();
  await waitFor(page, 'the splash after the retry', (d) => d.scene === '_SplashScene' || d.scene === 'Start', 60);
  await context.close();
});
