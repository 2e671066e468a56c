// The web page's figures beside their references, side by side in one run on this machine:
//   bytes fetched before the title's first frame (budget 12 MB) and the whole site (budget 45 MB);
//   navigation to the first frame, and the splash's first frame to the title's, against the desktop
//   program's start to the same frames (budget 2x);
//   main-thread time per frame while the player walks, against the desktop's CPU time per frame on the
//   same walk (budget 2x; both software-rendered);
//   the share of a core while the game waits on a talk, against the desktop's (budget 2x).
// Usage: node bench/web/web-figures.mjs [SITE_DIR] [DESKTOP_BUILD_DIR]   (make web and make game first)
import { createRequire } from 'node:module';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveStatic } from '../../tests/web/static-server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'tools/web/package.json'));
const { chromium } = require('playwright-core');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const desktop = path.resolve(process.argv[3] || path.join(root, 'build'));
const WALK_SECONDS = 4, IDLE_SECONDS = 8;
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
const MB = (b) => (b / 1e6).toFixed(1) + ' MB';

function siteBytes(dir) {
  let total = 0;
  for (const f of fs.readdirSync(dir)) {
    const p = path.join(dir, f);
    if (fs.statSync(p).isFile()) total += fs.statSync(p).size;
  }
  return total;
}

// The browser: bytes as they come over the wire, the game's own "first frame" log lines, the main
// thread's busy time (DevTools' TaskDuration) over a walk and over an idle talk.
async function browserFigures() {
  const server = await serveStatic(site);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Performance.enable');
  let bytes = 0, bytesAtTitle = null;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const frames = {};
  const t0 = Date.now();
  page.on('console', (m) => {
    const hit = m.text().match(/first frame of '([^']+)'/);
    if (hit && !(hit[1] in frames)) {
      frames[hit[1]] = Date.now() - t0;
      if (hit[1] === 'Start') bytesAtTitle = bytes;
    }
  });
  await page.goto(`${server.url}index.html?lang=ja_JP&region=JP`);
  while (!('Start' in frames)) await sleep(0.1);
  await sleep(2);
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.touchscreen.tap(486, 154); // new game
  while (!(await page.evaluate(() => vzDumpState().talk?.state === 'Done'))) await sleep(0.2);
  await sleep(1);
  const idleStart = await busy();
  await sleep(IDLE_SECONDS);
  const idleShare = (await busy() - idleStart) / IDLE_SECONDS;
  for (let i = 0; i < 12; i++) { await page.touchscreen.tap(320, 180); await sleep(1.5); } // past the opening
  const framesBefore = await page.evaluate(() => Module.vzFrames || 0);
  const walkStart = await busy();
  await page.touchscreen.tap(320 + 3 * 36, 180 - 36); // a few cells away
  await sleep(WALK_SECONDS);
  const walkBusy = await busy() - walkStart;
  const walkFrames = await page.evaluate(() => Module.vzFrames || 0) - framesBefore;
  await browser.close();
  server.close();
  return { bytes, bytesAtTitle, frames, idleShare, frameMs: walkFrames ? (walkBusy * 1000) / walkFrames : NaN };
}

// The desktop program in a window of the same size on a private Xvfb display, software-rendered:
// its log's "first frame" lines, then its CPU time over the same walk and the same idle talk.
async function desktopFigures() {
  const display = ':' + (90 + Math.floor(Math.random() * 100));
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x720x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  await sleep(1);
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'vz-bench-'));
  const env = { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy' };
  const t0 = Date.now();
  const game = spawn(path.join(desktop, 'virizavo'), ['--width', '640', '--height', '360', '--lang', 'ja_JP',
    '--region', 'JP', '--data-dir', data, '--asset-dir', path.join(desktop, 'assets')], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  const frames = {};
  const read = (d) => {
    for (const hit of String(d).matchAll(/first frame of '([^']+)'/g)) if (!(hit[1] in frames)) frames[hit[1]] = Date.now() - t0;
  };
  game.stdout.on('data', read);
  game.stderr.on('data', read);
  const cpu = () => {
    const f = fs.readFileSync(`/proc/${game.pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(f[11]) + Number(f[12])) / 100; // utime + stime, in clock ticks of 1/100 s
  };
  while (!('Start' in frames)) await sleep(0.1);
  await sleep(2);
  const xdotool = (args) => execFileSync('xdotool', args, { env });
  const click = (x, y) => { xdotool(['mousemove', String(x), String(y), 'click', '1']); };
  let figures = { frames };
  try {
    xdotool(['search', '--sync', '--onlyvisible', '--name', '.', 'windowmove', '0', '0']);
    click(486, 154);
    await sleep(6);
    const idleStart = cpu();
    await sleep(IDLE_SECONDS);
    figures.idleShare = (cpu() - idleStart) / IDLE_SECONDS;
    for (let i = 0; i < 12; i++) { click(320, 180); await sleep(1.5); }
    const walkStart = cpu();
    click(320 + 3 * 36, 180 - 36);
    await sleep(WALK_SECONDS);
    figures.frameMs = ((cpu() - walkStart) * 1000) / (WALK_SECONDS * 60);
  } catch (e) {
    figures.error = 'xdotool is needed for the desktop walk and idle figures';
  }
  game.kill();
  xvfb.kill();
  fs.rmSync(data, { recursive: true, force: true });
  return figures;
}

const web = await browserFigures();
const desk = await desktopFigures();
const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) + 'x' : 'n/a');
const line = (what, a, b, budget) => console.log(`${what.padEnd(44)} ${String(a).padStart(12)}   desktop ${String(b).padStart(10)}   ${budget}`);
console.log(`bytes before the title's first frame       ${MB(web.bytesAtTitle).padStart(12)}   budget 12 MB`);
console.log(`whole site (${path.relative(root, site)})`.padEnd(44) + ` ${MB(siteBytes(site)).padStart(12)}   budget 45 MB`);
line('to the first frame (ms)', web.frames.Boot, desk.frames.Boot, `ratio ${ratio(web.frames.Boot, desk.frames.Boot)}, budget 2x`);
// From the splash's first frame to the title's: the splash's fixed length plus the title's loading,
// the same fixed part on both sides.
const title = (f) => f.Start - f._SplashScene;
line('splash to the title (ms, splash included)', title(web.frames), title(desk.frames),
  `ratio ${ratio(title(web.frames), title(desk.frames))}, budget 2x`);
line('main scene, CPU per frame on a walk (ms)', web.frameMs.toFixed(2), desk.frameMs?.toFixed(2),
  `ratio ${ratio(web.frameMs, desk.frameMs)}, budget 2x`);
line('waiting on a talk, share of a core (%)', (web.idleShare * 100).toFixed(1), (desk.idleShare * 100)?.toFixed(1),
  `ratio ${ratio(web.idleShare, desk.idleShare)}, budget 2x`);
if (desk.error) console.log(desk.error);
