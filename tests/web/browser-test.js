#!/usr/bin/env node
// The browser build in headless Chromium (WebGL 2 through SwiftShader), driven as a new player:
// the splash, a tap through the help and the main menu into the first level, pictures of play,
// the sound (held until the first tap, as browsers require, then heard through Web Audio),
// the page hidden and back (the game waits on its pause panel),
// the level played to its results, then a reload that must find the coins it banked; then the
// page on an upright phone's screen. Also a page whose browser offers no WebGL 2 must say so
// instead of showing a blank canvas.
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

// The game page is read and pictured through the browser's own protocol, not through
// Playwright's evaluate and screenshot: Playwright runs its scripts as if the user had tapped,
// which would let the page start its sound without a tap and leave the first-tap check
// meaningless. `js(expression)` answers the expression's JSON value; `picture()` a PNG.
async function pageScript(context, page) {
  const cdp = await context.newCDPSession(page);
  const js = async (expression) => {
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails)
      throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
  const picture = async () =>
    Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  return { js, picture };
}

const status = (js) => js("JSON.parse(Module.ccall('horde_web_status', 'string'))");
const widget = (js, p) =>
  js(`JSON.parse(Module.ccall('horde_web_widget', 'string', ['string'], [${JSON.stringify(p)}]))`);

// Waits until `test(status)` holds; the last status either way.
async function waitStatus(page, js, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  for (;;) {
    s = await js("typeof Module !== 'undefined' && Module.calledRun ? " +
                 "JSON.parse(Module.ccall('horde_web_status', 'string')) : null").catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) return s;
    await page.waitForTimeout(100);
  }
}

// What reaches the browser's sound output from the game: a listener node fed by SDL's output
// node, counting the sample blocks it is given and the samples above 1/1000 of full scale.
const listenToSound = `(() => {
  const sdl = typeof Module !== 'undefined' && Module.SDL2;
  if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) return false;
  const heard = (window.hordeHeard = { blocks: 0, loud: 0, peak: 0 });
  const node = sdl.audioContext.createScriptProcessor(4096, 2, 1);
  node.onaudioprocess = (e) => {
    heard.blocks++;
    for (let c = 0; c < e.inputBuffer.numberOfChannels; c++)
      for (const x of e.inputBuffer.getChannelData(c)) {
        const a = Math.abs(x);
        if (a > 1e-3) heard.loud++;
        if (a > heard.peak) heard.peak = a;
      }
    e.outputBuffer.getChannelData(0).fill(0);
  };
  sdl.audio.scriptProcessorNode.connect(node);
  node.connect(sdl.audioContext.destination);
  window.hordeListener = node;
  return true;
})()`;
const sound = (js) => js(`({ state: Module.SDL2.audioContext.state, rate: Module.SDL2.audioContext.sampleRate,
  tapped: navigator.userActivation.hasBeenActive, heard: window.hordeHeard })`);

// A player's taps on the widget at `p` until it goes away: a real mouse press and release on
// the canvas, through the browser's events, whenever a tap there reaches it (a panel still
// swelling in may not take it yet). The number of taps; 0 when it never went away.
async function tapAway(page, js, p, seconds) {
  const end = Date.now() + seconds * 1000;
  let taps = 0;
  for (;;) {
    const w = await widget(js, p);
    if (!w.shown && taps > 0) return taps;
    if (w.shown && w.reachable) {
      const box = await js("(({ x, y, width }) => ({ x, y, width }))(Module.canvas.getBoundingClientRect())");
      const scale = box.width / (await js('Module.canvas.width'));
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
// (the same test as the window's tests: green leads, red about three quarters of it). Counted in
// a blank page of its own (`scratch`), so the game's page is never touched by it.
async function census(scratch, png) {
  return scratch.evaluate(async (b64) => {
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

async function shot(picture, scratch, name) {
  const png = await picture();
  fs.writeFileSync(path.join(out, name + '.png'), png);
  const c = await census(scratch, png);
  console.log(`     ${name}.png: ${c.width}x${c.height}, ${c.distinct} colours, ${c.skin} skin pixels`);
  return c;
}

const flags = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // A hidden test browser still draws its frames. (The sound keeps the browser's own rule: it
  // waits for a tap or a key.)
  '--disable-background-timer-throttling',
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

    const scratch = await (await browser.newContext()).newPage();
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const { js, picture } = await pageScript(context, page);
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    page.on('crash', () => logs.push('the page crashed'));
    const started = Date.now();
    await page.goto(url);

    // The splash.
    let s = await waitStatus(page, js, (s) => s.scene === 'Splash' && s.frames > 30, 60);
    if (!check(s && s.scene === 'Splash', `the splash shows (${JSON.stringify(s)})`)) return;
    const firstFrameMs = s.firstFrameMs;
    const loadSeconds = (Date.now() - started) / 1000;
    const splash = await shot(picture, scratch, 'splash');
    check(splash.distinct > 20, 'the splash is not blank');
    const coinsAtStart = s.coins;

    // The sound before the first tap: the game has opened it, and the browser holds it.
    const listening = await js(listenToSound);
    check(listening, "the game's sound output is open in the page");
    if (!listening) return;
    await page.waitForTimeout(1000);
    let heard = await sound(js);
    check(!heard.tapped && heard.state === 'suspended' && heard.heard.blocks === 0,
          `before the first tap the sound waits (${JSON.stringify(heard)})`);

    // The first tap starts the sound, then the help and the main menu as a new player sees them.
    await page.mouse.click(640, 400);
    for (let i = 0; i < 50 && heard.state !== 'running'; i++) {
      await page.waitForTimeout(100);
      heard = await sound(js);
    }
    check(heard.state === 'running', `the first tap starts the sound (${heard.state})`);
    s = await waitStatus(page, js, (s) => s.scene === 'Level_01', 30);
    if (!check(s && s.scene === 'Level_01', `the first level opens (${s && s.scene})`)) return;
    await page.waitForTimeout(1500);
    await shot(picture, scratch, 'help');
    let taps = await tapAway(page, js, '/Interface/Help/Card/Ok', 30);
    check(taps > 0, `the help shows and its button takes it away (${taps} taps)`);
    await page.waitForTimeout(1000);
    await shot(picture, scratch, 'menu');
    taps = await tapAway(page, js, '/Interface/MainMenu', 15);
    check(taps > 0, `the main menu shows and a tap on it starts the level (${taps} taps)`);

    // Play: the horde runs down the corridor.
    await page.waitForTimeout(1000);
    const before = await status(js);
    await page.waitForTimeout(3000);
    const playing = await status(js);
    const play = await shot(picture, scratch, 'play');
    check(play.distinct > 40, `the picture of play is not blank (${play.distinct} colours)`);
    check(play.skin > 30, `the horde's colours are in the picture (${play.skin} pixels)`);
    const frameMs = (3000 / Math.max(1, playing.frames - before.frames));
    // By now the game has played through Web Audio: at least a second of samples (both
    // channels) above the listener's threshold, and not a whisper.
    heard = await sound(js);
    check(heard.heard.loud >= heard.rate * 2 && heard.heard.peak > 0.05,
          `the game is heard through Web Audio (${heard.heard.loud} samples of ${heard.heard.blocks} blocks above 1/1000, peak ${heard.heard.peak.toFixed(3)})`);

    // The page goes out of sight (another tab, a locked phone): the game waits on its pause
    // panel, and goes on from its resume button when the page is back.
    const setHidden = (hidden) => js(`(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
    await setHidden(true);
    let paused = false;
    for (let i = 0; i < 50 && !paused; i++) {
      await page.waitForTimeout(100);
      paused = (await widget(js, '/Interface/Pause')).shown;
    }
    check(paused, 'a hidden page pauses the game on its pause panel');
    await setHidden(false);
    taps = await tapAway(page, js, '/Interface/Pause/Card/Resume', 15);
    check(taps > 0, `the pause panel's resume button takes it away (${taps} taps)`);

    s = await waitStatus(page, js, (s) => s.results, 150);
    if (!check(s && s.results, 'the level is played to its results')) return;
    await page.waitForTimeout(1000);
    await shot(picture, scratch, 'results');
    // The results' next button banks the level's coins (and opens the next level).
    taps = await tapAway(page, js, '/Interface/ResultsWin/Card/Next', 20);
    check(taps > 0, `the results' next button is tapped (${taps} taps)`);
    s = await waitStatus(page, js, (s) => s.coins > coinsAtStart, 20);
    check(s.coins > coinsAtStart, `the level banked coins (${coinsAtStart} before, ${s.coins} after)`);
    const banked = s.coins;
    // Every save has reached IndexedDB before the reload.
    for (let i = 0; i < 200 && !(await js('Module.hordePersisted > 0 && Module.hordePersistIdle()')); i++)
      await page.waitForTimeout(100);

    await page.reload();
    s = await waitStatus(page, js, (s) => s.scene === 'Splash' && s.frames > 5, 60);
    check(s && s.scene === 'Splash', 'after the reload the splash shows again');
    check(s && s.coins === banked && banked > 0, `after the reload the profile has the banked coins (${s && s.coins} of ${banked})`);
    const landscape = await js("Module.canvas.width + 'x' + Module.canvas.height");

    // A phone held upright (a new player in a browser of their own): the canvas fills the page,
    // drawn at the screen's pixel ratio, and the level plays in it through its help and menu.
    {
      const phone = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 2 });
      const page = await phone.newPage();
      const { js, picture } = await pageScript(phone, page);
      await page.goto(url);
      s = await waitStatus(page, js, (s) => s.scene === 'Splash' && s.frames > 5, 60);
      const canvas = await js("(({ width, height }) => ({ css: [width, height], pixels: [Module.canvas.width, Module.canvas.height] }))" +
                              "(Module.canvas.getBoundingClientRect())");
      check(canvas.css.join() === '360,740' && canvas.pixels.join() === '720,1480',
            `in portrait the canvas fills the page at its pixel ratio (${JSON.stringify(canvas)})`);
      await page.mouse.click(180, 400);
      s = await waitStatus(page, js, (s) => s.scene === 'Level_01', 30);
      const help = await tapAway(page, js, '/Interface/Help/Card/Ok', 30);
      const menu = help && (await tapAway(page, js, '/Interface/MainMenu', 15));
      check(help > 0 && menu > 0, `in portrait the help's and the main menu's buttons are tapped (${help}, ${menu} taps)`);
      await page.waitForTimeout(2000);
      const upright = await shot(picture, scratch, 'portrait');
      check(upright.distinct > 40 && upright.skin > 30,
            `in portrait the level is drawn (${upright.distinct} colours, ${upright.skin} skin pixels)`);
      await phone.close();
    }

    console.log(`figures: index.wasm ${(wasm / 1048576).toFixed(2)} MiB, index.data ${(data / 1048576).toFixed(2)} MiB; ` +
      `first frame ${(firstFrameMs / 1000).toFixed(2)} s after the page's start (splash shown ${loadSeconds.toFixed(1)} s after goto); ` +
      `frame time in play ${frameMs.toFixed(1)} ms (${playing.frames - before.frames} frames in 3 s; the game's mean ${playing.meanFrameMs.toFixed(1)} ms), ` +
      `${landscape}`);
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
