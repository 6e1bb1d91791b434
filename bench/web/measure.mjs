// Figures of the browser build beside the desktop program, on this machine, in one run:
// what the page downloads (plain and gzip), page start to the first frame and to the
// tutorial's first button (cold: empty storage; warm: a reload), the desktop program's first
// frame, the frame of a full-board fight in Chromium and in the desktop window at the same
// size, and the page's memory during that fight.
//
//   node bench/web/measure.mjs [--runs 5] [--page build/web] [--desktop build/release/merge-arena]
//
// The desktop runs need an X display (DISPLAY; run under Xvfb). Nothing here is a pass or a fail.
import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('runs', '5'));
const pageDir = path.resolve(option('page', path.join(root, 'build/web')));
const desktop = path.resolve(option('desktop', path.join(root, 'build/release/merge-arena')));
const fightScript = path.join(root, 'bench/web/fight-15.json');
const FIGHT_SIZE = { width: 540, height: 960 };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN;
};
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

function transfer() {
  const files = ['index.html', 'page.js', 'page.css', 'merge-arena.js', 'merge-arena.wasm', 'merge-arena.data',
    ...readdirSync(path.join(pageDir, 'baked')).filter((f) => f.endsWith('.gz') || f.endsWith('.json'))
      .map((f) => 'baked/' + f)];
  let plain = 0;
  let gzip = 0;
  console.log('\n## Transfer (what a first visit downloads)\n');
  console.log('| file | plain | gzip -9 |');
  console.log('|---|---|---|');
  for (const f of files) {
    const bytes = readFileSync(path.join(pageDir, f));
    // The atlas travels gzipped already.
    const packed = f.endsWith('.gz') ? bytes.length : zlib.gzipSync(bytes, { level: 9 }).length;
    plain += bytes.length;
    gzip += packed;
    console.log(`| ${f} | ${bytes.length} | ${packed} |`);
  }
  console.log(`| total | ${mb(plain)} | ${mb(gzip)} |`);
}

async function serve(folder) {
  const server = spawn('python3', [path.join(root, 'scripts/web/serve.py'), '--port', '0', '--folder', folder],
    { env: { ...process.env, MA_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve) => server.stdout.on('data', (d) => {
    const m = /served at (http:\/\/\S+)/.exec(String(d));
    if (m) resolve(m[1]);
  }));
  return { url, stop: () => server.kill() };
}

async function until(probe, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const v = await probe();
    if (v) return v;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error('timed out');
}

async function firstButtonMs(page) {
  return until(() => page.evaluate(() => {
    const d = window.mergeArena && window.mergeArena.dumpUi();
    if (!d) return null;
    const e = d.elements.find((x) => x.path.endsWith('MeleeGroup/mainButton') && x.active && x.interactable !== false);
    return e ? performance.now() : null;
  }));
}

async function startTimes(browser, url) {
  const cold = { frame: [], button: [] };
  const warm = { frame: [], button: [] };
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    for (const into of [cold, warm]) {
      if (into === cold) await page.goto(url, { waitUntil: 'commit' });
      else await page.reload({ waitUntil: 'commit' });
      into.frame.push(await until(() => page.evaluate(() => window.mergeArena && window.mergeArena.state.firstFrameMs)));
      into.button.push(await firstButtonMs(page));
      await page.evaluate(() => window.mergeArena.flush());
      await page.waitForTimeout(300);
    }
    await context.close();
  }
  return { cold, warm };
}

function desktopFirstFrames() {
  const times = { cold: [], warm: [] };
  for (let i = 0; i < runs; i++) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'ma-measure-'));
    for (const kind of ['cold', 'warm']) {
      execFileSync(desktop, ['--window', '390x844', '--frames', '30', '--data-dir', dir],
        { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
      // The log file keeps every run: this run's line is the last.
      const all = [...readFileSync(path.join(dir, 'merge-arena.log'), 'utf8')
        .matchAll(/First frame presented (\d+) ms/g)];
      if (all.length) times[kind].push(Number(all[all.length - 1][1]));
    }
    rmSync(dir, { recursive: true, force: true });
  }
  return times;
}

async function browserFight(browser, url, scale) {
  const context = await browser.newContext({ viewport: FIGHT_SIZE, deviceScaleFactor: scale });
  const page = await context.newPage();
  await page.goto(url + '?input-script=bench-fight-15.json&seed=1&developer', { waitUntil: 'commit' });
  // The script presses FIGHT near frame 540; the bottom panel then goes.
  await until(() => page.evaluate(() => {
    const d = window.mergeArena && window.mergeArena.dumpUi();
    if (!d) return false;
    const fight = d.elements.find((e) => e.path.endsWith('UI/bot/startFightBtn'));
    return d.board.army.length >= 15 && fight && !fight.active;
  }), 180000);
  await page.waitForTimeout(2500);
  const summary = await page.evaluate(() => window.mergeArena.frameSummary(120));
  const cdp = await context.newCDPSession(page);
  const heap = await cdp.send('Runtime.getHeapUsage');
  const wasm = await page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0));
  const metrics = await cdp.send('Performance.enable').then(() => cdp.send('Performance.getMetrics'));
  const jsHeap = metrics.metrics.find((m) => m.name === 'JSHeapTotalSize');
  await context.close();
  return { summary, heapUsed: heap.usedSize, heapTotal: jsHeap ? jsHeap.value : heap.totalSize, wasm };
}

function desktopFight() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'ma-measure-'));
  execFileSync(desktop, ['--window', `${FIGHT_SIZE.width}x${FIGHT_SIZE.height}`, '--frames', '700',
    '--data-dir', dir, '--seed', '1', '--developer', '--input-script', fightScript],
  { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  const log = readFileSync(path.join(dir, 'merge-arena.log'), 'utf8');
  rmSync(dir, { recursive: true, force: true });
  const m = /Frame work of the last 120: (.*)/.exec(log);
  const rss = /Peak resident memory (\d+) MB/.exec(log);
  return { summary: m ? m[1] : '?', peak: rss ? rss[1] + ' MB' : '?' };
}

transfer();
copyFileSync(fightScript, path.join(pageDir, 'bench-fight-15.json'));
const server = await serve(pageDir);
const browser = await chromium.launch({
  executablePath: process.env.MA_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const version = browser.version();
  console.log(`\nChromium ${version}, ${os.cpus().length} cores, load ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
  const web = await startTimes(browser, server.url);
  const native = desktopFirstFrames();
  console.log(`\n## Start (median of ${runs}; page: from navigation start, phone shape 390x844 at ratio 3)\n`);
  console.log('| | cold (empty storage) | warm (reload) |');
  console.log('|---|---|---|');
  console.log(`| page: first frame | ${median(web.cold.frame).toFixed(0)} ms | ${median(web.warm.frame).toFixed(0)} ms |`);
  console.log(`| page: tutorial's first button | ${median(web.cold.button).toFixed(0)} ms | ${median(web.warm.button).toFixed(0)} ms |`);
  console.log(`| desktop window 390x844: first frame (its own log, from main) | ${median(native.cold)} ms | ${median(native.warm)} ms |`);

  console.log(`\n## Full-board fight (15 units against level 60's 12), ${FIGHT_SIZE.width}x${FIGHT_SIZE.height}, last 120 frames\n`);
  const d = desktopFight();
  const b1 = await browserFight(browser, server.url, 1);
  const b3 = await browserFight(browser, server.url, 3);
  console.log(`- desktop window: ${d.summary}; peak resident ${d.peak}`);
  console.log(`- Chromium, ratio 1 (same pixels): ${b1.summary}`);
  console.log(`- Chromium, ratio 3 (a phone's pixels): ${b3.summary}`);
  console.log(`- page memory in the fight (ratio 1): JS heap used ${mb(b1.heapUsed)} of ${mb(b1.heapTotal)}, wasm memory ${mb(b1.wasm)}`);
  console.log(`- page memory in the fight (ratio 3): JS heap used ${mb(b3.heapUsed)} of ${mb(b3.heapTotal)}, wasm memory ${mb(b3.wasm)}`);
} finally {
  await browser.close();
  server.stop();
  rmSync(path.join(pageDir, 'bench-fight-15.json'), { force: true });
}
