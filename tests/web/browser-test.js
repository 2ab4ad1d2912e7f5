#!/usr/bin/env node
// The browser build in headless Chromium (WebGL 2 through SwiftShader), driven as a new player:
// the splash, a tap through the help and the main menu into the first level, pictures of play,
// the page hidden and back (the game waits on its pause panel),
// the level played to its results, then a reload that must find the coins it banked. Also a page
// whose browser offers no WebGL 2 must say so instead of showing a blank canvas.
//
//   node tests/web/browser-test.js SITE_DIR OUT_DIR
//
// SITE_DIR is build/web (scripts/build-web.sh); pictures go to OUT_DIR. Needs Chromium on PATH
// (or $HORDE_CHROMIUM) and playwright-core in the web cache (scripts/install-deps.sh --web).
// Prints the sizes, the time to the first frame and the frame times.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [siteArg, out] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
if (!site || !out) {
  console.error('usage: browser-test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
const cache =
  process.env.HORDE_WEB_CACHE ||
  path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'horde-web');
const { chromium } = require(path.join(cache, 'node', 'node_modules', 'playwright-core'));

function findChromium() {
  if (process.env.HORDE_CHROMIUM) return process.env.HORDE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  throw new Error('no chromium on PATH (scripts/install-deps.sh --web installs it)');
}

// A plain static server of SITE_DIR on 127.0.0.1, on a free port.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

const status = (page) => page.evaluate(() => JSON.parse(Module.ccall('horde_web_status', 'string')));
const widget = (page, p) =>
  page.evaluate((p) => JSON.parse(Module.ccall('horde_web_widget', 'string', ['string'], [p])), p);

// Waits until `test(status)` holds; the last status either way.
async function waitStatus(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  for (;;) {
    s = await page
      .evaluate(() => (typeof Module !== 'undefined' && Module.calledRun
        ? JSON.parse(Module.ccall('horde_web_status', 'string')) : null))
      .catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) return s;
    await page.waitForTimeout(100);
  }
}

// A player's taps on the widget at `p` until it goes away: a real mouse press and release on
// the canvas, through the browser's events, whenever a tap there reaches it (a panel still
// swelling in may not take it yet). The number of taps; 0 when it never went away.
async function tapAway(page, p, seconds) {
  const end = Date.now() + seconds * 1000;
  let taps = 0;
  for (;;) {
    const w = await widget(page, p);
    if (!w.shown && taps > 0) return taps;
    if (w.shown && w.reachable) {
      const box = await page.locator('#canvas').boundingBox();
      const scale = box.width / (await page.evaluate(() => Module.canvas.width));
      await page.mouse.click(box.x + w.x * scale, box.y + w.y * scale);
      taps++;
      await page.waitForTimeout(700);
      continue;
    }
    if (Date.now() > end) return 0;
    await page.waitForTimeout(100);
  }
}

// What a picture holds: distinct colours (4 bits a channel) and the horde's green skin as lit
// (the same test as the window's tests: green leads, red about three quarters of it).
async function census(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    let skin = 0;
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], gr = d[i + 1], b = d[i + 2];
      seen.add(((r >> 4) << 8) | ((gr >> 4) << 4) | (b >> 4));
      if (gr > 50 && gr > b * 1.25 && r > gr * 0.6 && r < gr * 0.86) skin++;
    }
    return { width: c.width, height: c.height, distinct: seen.size, skin };
  }, png.toString('base64'));
}

async function shot(page, name) {
  const png = await page.screenshot({ path: path.join(out, name + '.png') });
  const c = await census(page, png);
  console.log(`     ${name}.png: ${c.width}x${c.height}, ${c.distinct} colours, ${c.skin} skin pixels`);
  return c;
}

const flags = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // Sound starts without a tap in the test, and a hidden test browser still draws its frames.
  '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
];

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const wasm = fs.statSync(path.join(site, 'index.wasm')).size;
  const data = fs.statSync(path.join(site, 'index.data')).size;
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: flags });
  const logs = [];
  try {
    // A browser without WebGL 2: one plain message, and the game does not start.
    {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      await context.addInitScript(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      });
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForTimeout(1500);
      const text = await page.locator('#message').innerText();
      check(/needs WebGL 2/.test(text) && (await page.locator('#message').isVisible()),
            `without WebGL 2 the page says so ("${text.split('\n')[0]}")`);
      const frames = await page.evaluate(() => (Module.calledRun ? JSON.parse(Module.ccall('horde_web_status', 'string')).frames : 0));
      check(frames === 0, `without WebGL 2 the game draws no frame (${frames})`);
      await context.close();
    }

    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    page.on('crash', () => logs.push('the page crashed'));
    const started = Date.now();
    await page.goto(url);

    // The splash.
    let s = await waitStatus(page, (s) => s.scene === 'Splash' && s.frames > 30, 60);
    if (!check(s && s.scene === 'Splash', `the splash shows (${JSON.stringify(s)})`)) return;
    const firstFrameMs = s.firstFrameMs;
    const loadSeconds = (Date.now() - started) / 1000;
    const splash = await shot(page, 'splash');
    check(splash.distinct > 20, 'the splash is not blank');
    const coinsAtStart = s.coins;

    // The first tap (it also starts the sound), then the help and the main menu as a new player
    // sees them.
    await page.mouse.click(640, 400);
    s = await waitStatus(page, (s) => s.scene === 'Level_01', 30);
    if (!check(s && s.scene === 'Level_01', `the first level opens (${s && s.scene})`)) return;
    await page.waitForTimeout(1500);
    await shot(page, 'help');
    let taps = await tapAway(page, '/Interface/Help/Card/Ok', 30);
    check(taps > 0, `the help shows and its button takes it away (${taps} taps)`);
    await page.waitForTimeout(1000);
    await shot(page, 'menu');
    taps = await tapAway(page, '/Interface/MainMenu', 15);
    check(taps > 0, `the main menu shows and a tap on it starts the level (${taps} taps)`);

    // Play: the horde runs down the corridor.
    await page.waitForTimeout(1000);
    const before = await status(page);
    await page.waitForTimeout(3000);
    const playing = await status(page);
    const play = await shot(page, 'play');
    check(play.distinct > 40, `the picture of play is not blank (${play.distinct} colours)`);
    check(play.skin > 30, `the horde's colours are in the picture (${play.skin} pixels)`);
    const frameMs = (3000 / Math.max(1, playing.frames - before.frames));

    // The page goes out of sight (another tab, a locked phone): the game waits on its pause
    // panel, and goes on from its resume button when the page is back.
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    let paused = false;
    for (let i = 0; i < 50 && !paused; i++) {
      await page.waitForTimeout(100);
      paused = (await widget(page, '/Interface/Pause')).shown;
    }
    check(paused, 'a hidden page pauses the game on its pause panel');
    await setHidden(false);
    taps = await tapAway(page, '/Interface/Pause/Card/Resume', 15);
    check(taps > 0, `the pause panel's resume button takes it away (${taps} taps)`);

    s = await waitStatus(page, (s) => s.results, 150);
    if (!check(s && s.results, 'the level is played to its results')) return;
    await page.waitForTimeout(1000);
    await shot(page, 'results');
    // The results' next button banks the level's coins (and opens the next level).
    taps = await tapAway(page, '/Interface/ResultsWin/Card/Next', 20);
    check(taps > 0, `the results' next button is tapped (${taps} taps)`);
    s = await waitStatus(page, (s) => s.coins > coinsAtStart, 20);
    check(s.coins > coinsAtStart, `the level banked coins (${coinsAtStart} before, ${s.coins} after)`);
    const banked = s.coins;
    // Every save has reached IndexedDB before the reload.
    await page.waitForFunction(() => Module.hordePersisted > 0 && Module.hordePersistIdle(), null, { timeout: 20000 });

    await page.reload();
    s = await waitStatus(page, (s) => s.scene === 'Splash' && s.frames > 5, 60);
    check(s && s.scene === 'Splash', 'after the reload the splash shows again');
    check(s && s.coins === banked && banked > 0, `after the reload the profile has the banked coins (${s && s.coins} of ${banked})`);

    console.log(`figures: index.wasm ${(wasm / 1048576).toFixed(2)} MiB, index.data ${(data / 1048576).toFixed(2)} MiB; ` +
      `first frame ${(firstFrameMs / 1000).toFixed(2)} s after the page's start (splash shown ${loadSeconds.toFixed(1)} s after goto); ` +
      `frame time in play ${frameMs.toFixed(1)} ms (${playing.frames - before.frames} frames in 3 s; the game's mean ${playing.meanFrameMs.toFixed(1)} ms), ` +
      `${await page.evaluate(() => Module.canvas.width + 'x' + Module.canvas.height)}`);
  } catch (e) {
    failures++;
    throw e;
  } finally {
    if (failures) console.log('page log:\n  ' + logs.slice(-40).join('\n  '));
    await browser.close();
    server.close();
  }
}

main().then(
  () => process.exit(failures ? 1 : 0),
  (e) => {
    console.error(e);
    process.exit(1);
  });
