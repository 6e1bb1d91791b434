// The browser build played in Debian's Chromium, headless, as a player would: a phone's shape
// with real touch (taps on the buttons where the game's own UI dump puts them, a finger drag
// for the merge), a desktop shape with the mouse, storage refused, a second tab, the back
// button. Exits non-zero on the first failed check and names it.
//
//   node tests/web/browser-test.mjs [--page build/web] [--shots DIR] [--only NAME]
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import process from 'node:process';
import zlib from 'node:zlib';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const pageDir = option('page', 'build/web');
const shots = option('shots', '');
const only = option('only', '');
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
if (shots) mkdirSync(shots, { recursive: true });

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

function fail(message) {
  throw new Error(message);
}

async function serve() {
  const server = spawn('python3', [path.join(root, 'scripts/web/serve.py'), '--port', '0', '--folder', pageDir],
    { env: { ...process.env, MA_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = /served at (http:\/\/\S+)/.exec(String(d));
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error('the page server ended with ' + code)));
  });
  return { url, stop: () => server.kill() };
}

function browserExecutable() {
  const fromEnv = process.env.MA_CHROMIUM;
  if (fromEnv) return fromEnv;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        require('node:fs').accessSync(candidate, require('node:fs').constants.X_OK);
        return candidate;
      } catch (e) { /* next */ }
    }
  }
  fail('no chromium on PATH (set MA_CHROMIUM)');
}

async function launch() {
  return chromium.launch({
    executablePath: browserExecutable(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run'],
  });
}

async function until(what, probe, timeoutMs = 30000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await probe();
    if (last) return last;
    await new Promise((r) => setTimeout(r, everyMs));
  }
  fail('timed out waiting for ' + what);
}

// The colour of one CSS pixel of the page as the screen shows it, from a screenshot of it.
async function pixel(page, x, y) {
  const png = await page.screenshot({ clip: { x: Math.round(x), y: Math.round(y), width: 1, height: 1 }, scale: 'css' });
  let at = 8;
  let idat = Buffer.alloc(0);
  let colourType = 0;
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') colourType = body[9];
    if (type === 'IDAT') idat = Buffer.concat([idat, body]);
    at += 12 + length;
  }
  // One pixel: filter byte, then the samples (a 1x1 image needs no unfiltering but "Sub"/"Up"
  // of nothing, which leave the bytes as they are).
  const raw = zlib.inflateSync(idat);
  const channels = colourType === 6 ? 4 : 3;
  return [...raw.subarray(1, 1 + channels)].slice(0, 3);
}

// The 3D scene is drawn: an empty cell of the board shows the board, not the clear colour.
async function expectBoardDrawn(game, what) {
  const d = await game.dump();
  const cell = d.board.cells.find((c) => !d.board.army.some((u) => u.cell[0] === c.cell[0] && u.cell[1] === c.cell[1]));
  const [r, g, b] = await pixel(game.page, cell.screen[0], cell.screen[1]);
  if (r + g + b < 150) fail(`${what}: the board is not drawn (cell ${cell.cell} shows ${[r, g, b]})`);
}

async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name + '.png') });
}

// The game as its dump shows it, with element centres in CSS pixels.
class Game {
  constructor(page) {
    this.page = page;
    this.logs = [];
    page.on('console', (m) => this.logs.push(m.text()));
    page.on('pageerror', (e) => this.logs.push('pageerror: ' + e.message));
  }

  async open(url) {
    const t0 = Date.now();
    await this.page.goto(url, { waitUntil: 'domcontentloaded' });
    return t0;
  }

  state() {
    return this.page.evaluate(() => window.mergeArena && window.mergeArena.state);
  }

  dump() {
    return this.page.evaluate(() => window.mergeArena.dumpUi());
  }

  async started() {
    await until('the first frame', async () => {
      const s = await this.state();
      if (s && s.phase === 'failed') fail('the page failed: ' + s.failure + '\n' + this.logs.slice(-10).join('\n'));
      return s && s.firstFrameMs !== null;
    }, 60000);
  }

  static scale(d) {
    return d.screen[0] / d.canvas[0];
  }

  // The active element whose path ends with `suffix`, or null.
  static find(d, suffix, { interactable = false } = {}) {
    for (const e of d.elements) {
      if ((e.path === suffix || e.path.endsWith('/' + suffix)) && e.active &&
          (!interactable || e.interactable !== false)) {
        const k = Game.scale(d);
        return { ...e, x: (e.rect[0] + e.rect[2] / 2) * k, y: (e.rect[1] + e.rect[3] / 2) * k };
      }
    }
    return null;
  }

  async element(suffix, timeoutMs = 30000) {
    return until(suffix, async () => {
      const d = await this.dump();
      return d && Game.find(d, suffix, { interactable: true });
    }, timeoutMs);
  }

  async army() {
    const d = await this.dump();
    return d ? d.board.army : [];
  }

  async cellOnScreen(cell) {
    const d = await this.dump();
    const c = d.board.cells.find((e) => e.cell[0] === cell[0] && e.cell[1] === cell[1]);
    if (!c) fail('cell ' + cell + ' is not on the screen');
    return { x: c.screen[0], y: c.screen[1] };
  }

  async levelText() {
    const d = await this.dump();
    const label = Game.find(d, 'levelGroup/levelText');
    return label ? label.text : null;
  }
}

// A new browser context of `shape` with the game opened in it at `query`, past its loading
// screen (the tutorial's first button answers).
async function openGame(browser, url, shape, query = '') {
  const context = await browser.newContext(shape);
  const page = await context.newPage();
  const game = new Game(page);
  await game.open(url + query);
  await game.started();
  await game.element('MeleeGroup/mainButton', 60000);
  return { context, page, game };
}

// One finger, pressed, moved in steps and lifted, through the browser's touch input.
async function fingerDrag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= 12; i++) {
    const t = i / 12;
    await page.waitForTimeout(30);
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }),
    });
  }
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function twoFingers(page, a, b) {
  const cdp = await page.context().newCDPSession(page);
  const points = (p, q) => [{ x: p.x, y: p.y, id: 1 }, { x: q.x, y: q.y, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(a, b) });
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(b, a) });
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function tap(page, e, mouse) {
  if (mouse) await page.mouse.click(e.x, e.y);
  else await page.touchscreen.tap(e.x, e.y);
}

// Buy melee, buy ranged, merge the two melee units, fight: the first level's tutorial.
async function playTutorial(game, { mouse = false, prefix }) {
  const { page } = game;
  // The level's first unit stands on the board once the record is loaded.
  const startArmy = await until('the first unit', async () => (await game.army()).length, 30000);
  await tap(page, await game.element('MeleeGroup/mainButton'), mouse);
  await until('the melee purchase', async () => (await game.army()).length === startArmy + 1);
  // One tap is one click: no second purchase from the mouse events a touch also makes.
  await page.waitForTimeout(600);
  if ((await game.army()).length !== startArmy + 1) fail('one tap bought twice');
  await tap(page, await game.element('RangedGroup/mainButton'), mouse);
  await until('the ranged purchase', async () => (await game.army()).length === startArmy + 2);
  if (prefix) await shot(page, prefix + '-tutorial');
  const army = await game.army();
  const melee = army.filter((u) => u.type === 'melee' && u.level === 0);
  if (melee.length < 2) fail('the tutorial gave no two level-0 melee units: ' + JSON.stringify(army));
  const from = await game.cellOnScreen(melee[1].cell);
  const to = await game.cellOnScreen(melee[0].cell);
  if (mouse) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 12 });
    await page.mouse.up();
  } else {
    await fingerDrag(page, from, to);
  }
  await until('the merge', async () => {
    const now = await game.army();
    return now.length === army.length - 1 && now.some((u) => u.type === 'melee' && u.level === 1);
  });
  const before = await game.army();
  return before;
}

const cases = {};

cases.phone = async (browser, url) => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const game = new Game(page);
  const t0 = await game.open(url);
  await shot(page, 'phone-loading');
  await game.started();
  const s = await game.state();
  await game.element('MeleeGroup/mainButton', 60000);
  const buttonMs = Date.now() - t0;
  console.log(`phone: first frame ${Math.round(s.firstFrameMs)} ms after the page began, ` +
              `the tutorial's first button ${buttonMs} ms after navigation`);
  const d = await game.dump();
  // Sharp on the phone: the canvas is drawn at the device's pixels, not CSS pixels.
  const canvas = await page.evaluate(() => ({ w: document.getElementById('canvas').width, css: innerWidth }));
  if (canvas.w !== canvas.css * PHONE.deviceScaleFactor) {
    fail(`the canvas is ${canvas.w} pixels wide for ${canvas.css} CSS pixels at ratio ${PHONE.deviceScaleFactor}`);
  }
  if (d.screen[0] !== PHONE.viewport.width) fail('the game sees a screen of ' + d.screen);
  await expectBoardDrawn(game, 'phone');

  await playTutorial(game, { prefix: 'phone' });
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  if (audio !== 'running') fail('the sound is ' + audio + ' after the first touches');
  // A drag neither scrolls nor zooms the page nor selects text.
  const page0 = await page.evaluate(() => ({ x: scrollX, y: scrollY, zoom: visualViewport.scale,
    selected: String(getSelection()) }));
  if (page0.x || page0.y || page0.zoom !== 1 || page0.selected) fail('the page moved: ' + JSON.stringify(page0));
  // Two fingers at once on two units: nothing breaks, nothing merges twice.
  const army = await game.army();
  if (army.length >= 2) {
    await twoFingers(page, await game.cellOnScreen(army[0].cell), await game.cellOnScreen(army[1].cell));
    await page.waitForTimeout(500);
    const after = await game.army();
    if (after.length < army.length - 1) fail('two fingers merged twice: ' + JSON.stringify(after));
  }
  const armyBeforeFight = (await game.army()).length;
  await tap(page, await game.element('startFightBtn'));
  await page.waitForTimeout(2500);
  await shot(page, 'phone-fight');
  const popup = await game.element('EndGamePopup/main/noThankButton', 120000);
  await shot(page, 'phone-popup');
  await tap(page, popup);
  await until('the popup to close', async () => !Game.find(await game.dump(), 'EndGamePopup/main/noThankButton'));
  await until('the level-2 label', async () => /^2\//.test(await game.levelText() || ''), 10000);
  const kept = await game.army();
  const level = await game.levelText();
  // A reload at once: what was saved is there.
  await page.reload({ waitUntil: 'domcontentloaded' });
  const again = new Game(page);
  await again.started();
  await again.element('MeleeGroup/mainButton', 60000);
  const reloadedLevel = await until('the level label after the reload', () => again.levelText(), 60000)
    .catch(async (e) => {
      await shot(page, 'phone-reloaded-no-level');
      const d = await again.dump();
      throw new Error(e.message + '; active: ' + d.elements.filter((x) => x.active && x.path.split('/').length <= 3)
        .map((x) => x.path).join(', '));
    });
  if (reloadedLevel !== level) fail(`after the reload the level reads "${reloadedLevel}", not "${level}"`);
  const reloadedArmy = await again.army();
  if (JSON.stringify(reloadedArmy) !== JSON.stringify(kept)) {
    fail('after the reload the army is ' + JSON.stringify(reloadedArmy) + ', not ' + JSON.stringify(kept));
  }
  if (armyBeforeFight < 1) fail('no army fought');
  await shot(page, 'phone-reloaded');
  // The game logged no error on the way (a missing atlas or font, a failed save).
  const errors = [...game.logs, ...again.logs].filter((l) => /^\[error\]/i.test(l));
  if (errors.length) fail('the game logged errors:\n' + errors.join('\n'));

  // A second tab of the same game is refused, as a second copy on the desktop is.
  const second = await context.newPage();
  await second.goto(url);
  await until('the second tab\'s message', () => second.evaluate(() =>
    window.mergeArena && window.mergeArena.state.failure === 'Merge Arena is open somewhere else'), 15000);
  await shot(second, 'phone-second-tab');
  await second.close();
  await context.close();
};

cases.desktop = async (browser, url) => {
  // A flag from the query string, as on the command line: a notch of 40 pixels.
  const { context, game } = await openGame(browser, url, DESKTOP, '?safe-area-top=40&seed=3');
  const d = await game.dump();
  if (d.safeArea[3] !== d.screen[1] - 40) fail('the notch did not arrive: safe area ' + d.safeArea);
  await expectBoardDrawn(game, 'desktop');
  await playTutorial(game, { mouse: true, prefix: 'desktop' });
  await context.close();
};

// The browser's back button is the phone's back key: it closes the topmost popup, and on the
// bare board it leaves the game where it is.
cases.backButton = async (browser, url) => {
  const { context, page, game } = await openGame(browser, url, PHONE);
  await tap(page, await game.element('settingsButton'));
  await game.element('SettingPopup/popup/toggleGroup/title', 10000);
  await page.goBack();
  await until('the settings popup to close on back', async () =>
    !Game.find(await game.dump(), 'SettingPopup/popup/toggleGroup/title'), 10000);
  // Still the game's page: back on the bare board does not leave it.
  await page.goBack();
  await page.waitForTimeout(500);
  if ((await game.state()).phase !== 'running') fail('back on the board left the game');
  if (!page.url().startsWith(url)) fail('back on the board left the page for ' + page.url());
  await context.close();
};

// A tab reloaded (or closed) before IndexedDB has taken the last save: the page's quick copy
// has it. Here the write-back to IndexedDB never ends at all.
cases.reloadAtOnce = async (browser, url) => {
  const { context, page, game } = await openGame(browser, url, PHONE);
  await until('the first unit', async () => (await game.army()).length, 30000);
  await page.evaluate(() => {
    const real = Module.FS.syncfs;
    Module.FS.syncfs = (populate, done) => {
      if (populate === true) real(populate, done);
    };
  });
  const before = (await game.army()).length;
  await tap(page, await game.element('MeleeGroup/mainButton'));
  await until('the purchase', async () => (await game.army()).length === before + 1);
  await page.reload({ waitUntil: 'domcontentloaded' });
  const again = new Game(page);
  await again.started();
  // Two units on the board: the tutorial goes on at its second step, the ranged unit (it hides
  // the melee button within a frame or two, so waiting for that one would race).
  await again.element('RangedGroup/mainButton', 60000);
  const after = await until('the army after the reload', async () => (await again.army()).length, 30000);
  if (after !== before + 1) fail(`after the reload the army has ${after} units, not ${before + 1}`);
  if (!again.logs.some((l) => /taken from the quick copy/.test(l))) fail('the quick copy was not used');
  await context.close();
};

// A save that cannot be read is kept aside, the page says so and a new game starts.
cases.brokenSave = async (browser, url) => {
  const { context, page } = await openGame(browser, url, PHONE);
  await page.evaluate(() => new Promise((resolve, reject) => {
    // The journal too, or SQLite would find the last pages there.
    for (const f of Module.FS.readdir('/data')) {
      if (f.startsWith('store.sqlite-')) Module.FS.unlink('/data/' + f);
    }
    Module.FS.writeFile('/data/store.sqlite', 'this is not a database, and it is long enough to look like one'.repeat(80));
    Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }));
  await page.reload({ waitUntil: 'domcontentloaded' });
  const again = new Game(page);
  await again.started();
  await again.element('MeleeGroup/mainButton', 60000);
  await until('the kept-aside notice', async () => (await again.state()).keptAside &&
    /could not be read/.test(await page.textContent('#banner')), 20000);
  await shot(page, 'broken-save');
  const kept = await page.evaluate(() => Module.FS.readdir('/data').filter((f) => f.includes('corrupt')));
  if (kept.length === 0) fail('no copy of the broken save was kept in /data');
  await context.close();
};

cases.storageRefused = async (browser, url) => {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  });
  const page = await context.newPage();
  const game = new Game(page);
  await game.open(url);
  await until('the storage message', async () => {
    const s = await game.state();
    return s && s.storage === 'refused' &&
      await page.isVisible('#message') &&
      /cannot be saved/.test(await page.textContent('#message-title'));
  }, 20000);
  await shot(page, 'storage-refused');
  await page.touchscreen.tap(...(await (async () => {
    const box = await page.locator('#message-buttons button').first().boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  })()));
  await game.started();
  await game.element('MeleeGroup/mainButton', 60000);
  await context.close();
};

// A phone can add the page to its home screen: the browser finds the manifest, its icons and
// nothing that stops an install.
cases.installable = async (browser, url) => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(url);
  const cdp = await context.newCDPSession(page);
  const manifest = await until('the manifest', async () => {
    const m = await cdp.send('Page.getAppManifest');
    return m.url && m.data ? m : null;
  }, 10000);
  const data = JSON.parse(manifest.data);
  if (data.display !== 'fullscreen' || data.orientation !== 'portrait') fail('the manifest asks for ' + manifest.data);
  for (const icon of data.icons) {
    const r = await page.request.get(new URL(icon.src, manifest.url).href);
    if (!r.ok() || r.headers()['content-type'] !== 'image/png') fail('icon ' + icon.src + ' does not load');
  }
  const errors = await cdp.send('Page.getInstallabilityErrors').catch(() => ({ installabilityErrors: [] }));
  const blocking = (errors.installabilityErrors || []).map((e) => e.errorId)
    // Plain http on 127.0.0.1 counts as secure; headless has no service-worker prompt to give.
    .filter((id) => !['no-matching-service-worker', 'in-incognito'].includes(id));
  if (blocking.length) fail('the browser would not install it: ' + blocking.join(', '));
  await context.close();
};

// No WebGL 2, or a download that fails: a message in the page, never a blank canvas.
cases.noWebGl = async (browser, url) => {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  await page.goto(url);
  await until('the WebGL message', async () => await page.isVisible('#message') &&
    /cannot show the game/.test(await page.textContent('#message-title')), 10000);
  await context.close();
};

cases.failedDownload = async (browser, url) => {
  for (const missing of ['merge-arena.wasm', 'merge-arena.data', 'merge-arena.js']) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.route('**/' + missing, (route) => route.fulfill({ status: 404, body: 'gone' }));
    await page.goto(url);
    await until('the message for a missing ' + missing, async () => {
      const s = await page.evaluate(() => window.mergeArena.state);
      return s.phase === 'failed' && await page.isVisible('#message');
    }, 20000);
    await context.close();
  }
};

// The desktop's --input-script, fetched relative to the page: the same steps play the same way.
cases.inputScript = async (browser, url) => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.route('**/steps.json', (route) => route.fulfill({
    contentType: 'application/json',
    body: JSON.stringify([{ frame: 150, click: 'MeleeGroup/mainButton' }]),
  }));
  const game = new Game(page);
  await game.open(url + '?input-script=steps.json');
  await game.started();
  await until('the scripted purchase', async () => (await game.army()).length === 2, 60000);
  await context.close();
};

cases.badAddress = async (browser, url) => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(url + '?data-dir=/elsewhere');
  await until('the message for an unknown setting', async () =>
    await page.isVisible('#message') && /does not take "data-dir"/.test(await page.textContent('#message-text')), 10000);
  await context.close();
};

const server = await serve();
const browser = await launch();
let failed = 0;
try {
  for (const [name, run] of Object.entries(cases)) {
    if (only && only !== name) continue;
    const t = Date.now();
    try {
      await run(browser, server.url);
      console.log(`ok   ${name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed ? 1 : 0);
