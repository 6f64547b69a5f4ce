'use strict';
// The browser build played in Debian's headless Chromium as a player plays
// it: the page from a server of the test's own on 127.0.0.1, the title as
// the desktop game draws it (docs/title.png is the desktop title), a click
// to the upgrade screen, Return into play, Space held to fire, Escape to end
// the game; heard through the sound buffers the page hands to Web Audio
// (silence on the title and in play until the ship fires, the upgrade
// screen's loop, the shots, nothing after the end); then the platform
// layer's checks (tests/web/platform_checks.js), each on the page loaded
// afresh; and no error in the console, no uncaught exception and no failed
// load.
//   node tests/web/browser_test.js BUILD_WEB_DIR [SCREENSHOT_DIR]
// Screenshots of each step land in SCREENSHOT_DIR when it is given.
const fs = require('fs');
const path = require('path');
const dt = require('./devtools');

const root = path.resolve(process.argv[2] || 'build-web');
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
const desktopTitle = path.join(__dirname, '..', '..', 'docs', 'title.png');
dt.deadline(180000, 'the browser test');

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}

const isWhite = (c) => c[0] > 240 && c[1] > 240 && c[2] > 240;
// The shots as they stand out on the radar at the screen's centre.
const isShotRed = (c) => c[0] > 240 && c[1] < 40 && c[2] < 40;
const panel = dt.fromUnit(0.6, 0.4, 0.5);
const titleShown = (image) => dt.countPixels(image, 177, 110, 26 * 15, 26, isWhite) > 500;
const upgradeShown = (image) => dt.colourDistance(dt.pixel(image, 45, 145), panel) <= 2;
const playShown = (image) => image.width === 800 && !titleShown(image) && !upgradeShown(image);

const keys = {
  Return: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
};
const keyDown = (page, name) =>
  page.send('Input.dispatchKeyEvent', { type: keys[name].text ? 'keyDown' : 'rawKeyDown', ...keys[name] });
const keyUp = (page, name) => page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...keys[name], text: undefined });
async function click(page, x, y) {
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
  await dt.sleep(50);
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
}

async function waitForScreen(page, ready, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let image = null;
  for (;;) {
    image = await dt.screenshot(page);
    if (ready(image) || Date.now() > end) return { image, ok: ready(image) };
    await dt.sleep(100);
  }
}

function keep(image, name) {
  if (shots && image) fs.writeFileSync(path.join(shots, `${name}.png`), Buffer.from(image.png, 'base64'));
}

// Pixels that differ by more than `tolerance` levels in a channel.
function differences(a, b, tolerance) {
  let count = 0;
  const rows = new Map();
  for (let y = 0; y < Math.min(a.height, b.height); y++) {
    for (let x = 0; x < Math.min(a.width, b.width); x++) {
      if (dt.colourDistance(dt.pixel(a, x, y), dt.pixel(b, x, y)) > tolerance) {
        count++;
        rows.set(y, (rows.get(y) || 0) + 1);
      }
    }
  }
  return { count, rows: [...rows.keys()] };
}

// The test's instruments, set before the page's own scripts run: the
// page's WebGL draw calls (window.drawCalls), and the sound buffers it
// hands to Web Audio (window.soundBuffers: started, and with a sample that
// is not silence).
const instruments = `(function () {
  window.drawCalls = 0;
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function () { window.drawCalls++; return draw.apply(this, arguments); };
  }
  window.audioContexts = [];
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...options) { super(...options); window.audioContexts.push(this); }
  };
  window.soundBuffers = { started: 0, sounding: 0 };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () {
    const buffer = this.buffer;
    window.soundBuffers.started++;
    if (buffer) {
      let sounding = false;
      for (let c = 0; c < buffer.numberOfChannels && !sounding; c++) sounding = buffer.getChannelData(c).some((v) => v !== 0);
      if (sounding) window.soundBuffers.sounding++;
    }
    return start.apply(this, arguments);
  };
})();`;
const draws = (page) => dt.evaluate(page, 'window.drawCalls');
const soundBuffers = (page) => dt.evaluate(page, 'window.soundBuffers');

// The state of the page's audio context, or 'none' before it made one.
const audioState = (page) =>
  dt.evaluate(page, "window.audioContexts.length ? window.audioContexts[0].state : 'none'");

async function main() {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  for (const file of ['index.html', 'zorvantike.js', 'zorvantike.wasm']) {
    if (!fs.existsSync(path.join(root, file))) throw new Error(`no ${file} in ${root}: make web first`);
  }
  const server = await dt.serve(root);
  const browser = await dt.launchChromium();
  console.log(`# ${browser.version.product}, page at ${server.url}`);
  const page = await dt.openPage(browser);
  try {
    await play(page, `${server.url}index.html`);
    await platformChecks(page, `${server.url}index.html`);
  } finally {
    check(page.errors.length === 0, 'the console stays free of errors', page.errors.join('; '));
    check(server.missing.length === 0, 'the page finds everything it loads', server.missing.join(' '));
    await browser.close();
    server.close();
  }
}

async function play(page, url) {
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: instruments });
  await dt.navigate(page, url);

  // The title, against the desktop game's own title.
  const title = await waitForScreen(page, titleShown, 30000);
  keep(title.image, 'title');
  if (!check(title.ok, 'the title screen appears')) return;
  const desktop = dt.readPng(fs.readFileSync(desktopTitle));
  check(title.image.width === 800 && title.image.height === 600, 'the page shows 800 x 600 pixels',
        `${title.image.width} x ${title.image.height}`);
  // The same picture within a colour level; a few rows where the two
  // renderers break texel ties apart would be tolerated, no more.
  const level = differences(title.image, desktop, 1);
  check(level.count <= 800 * 2, 'the title is the desktop title within a colour level',
        `${level.count} pixels differ, rows ${level.rows.slice(0, 8).join(' ')}${level.rows.length > 8 ? ' ...' : ''}`);
  check(level.rows.length <= 2, 'at most two rows of the title differ');
  check((await audioState(page)) !== 'running', 'no sound before the first click');

  // The left button released on the title starts a game at its upgrade screen.
  const titleSound = await soundBuffers(page);
  await click(page, 400, 300);
  const upgrade = await waitForScreen(page, upgradeShown, 10000);
  keep(upgrade.image, 'upgrade');
  if (!check(upgrade.ok, 'a click starts a game at the upgrade screen')) return;
  await dt.sleep(600);
  check((await audioState(page)) === 'running', 'the click starts the sound');
  const upgradeSound = await soundBuffers(page);
  check(titleSound.sounding === 0 && upgradeSound.sounding > 0, 'the upgrade screen plays its loop',
        `${titleSound.sounding} of ${titleSound.started} buffers sounding on the title, ` +
        `${upgradeSound.sounding - titleSound.sounding} of ${upgradeSound.started - titleSound.started} after the click`);

  // Return: play. A Return taken by the screen's other tests of the frame is
  // gone, so press again as a player would.
  let playing = { ok: false, image: null };
  for (let press = 0; press < 8 && !playing.ok; press++) {
    await keyDown(page, 'Return');
    await dt.sleep(30);
    await keyUp(page, 'Return');
    playing = await waitForScreen(page, playShown, 1000);
  }
  keep(playing.image, 'play');
  if (!check(playing.ok, 'Return goes from the upgrade screen into play')) return;
  // Play is silent until the ship fires: the upgrade loop stops with Return.
  await dt.sleep(200);
  const playSound = await soundBuffers(page);
  await dt.sleep(400);
  const calm = await dt.screenshot(page);
  const redBefore = dt.countPixels(calm, 300, 250, 200, 200, isShotRed);

  // Space held: the ship fires.
  const calmSound = await soundBuffers(page);
  await keyDown(page, 'space');
  await dt.sleep(500);
  const firing = await dt.screenshot(page);
  await keyUp(page, 'space');
  const firingSound = await soundBuffers(page);
  check(calmSound.sounding === playSound.sounding && firingSound.sounding > calmSound.sounding, 'firing sounds',
        `${calmSound.sounding - playSound.sounding} of ${calmSound.started - playSound.started} buffers sounding ` +
        `before, ${firingSound.sounding - calmSound.sounding} of ${firingSound.started - calmSound.started} while firing`);
  keep(firing, 'firing');
  const redFiring = dt.countPixels(firing, 300, 250, 200, 200, isShotRed);
  check(redFiring > redBefore, 'a held Space shows shots', `${redBefore} shot pixels before, ${redFiring} while firing`);

  // Escape ends the game: the drawing stops with the last frame shown, the
  // sound stops, and nothing is thrown.
  await dt.sleep(500);
  const moving = differences(await dt.screenshot(page), firing, 0).count;
  const drawsBefore = await draws(page);
  await dt.sleep(200);
  const drawsPlaying = (await draws(page)) - drawsBefore;
  await keyDown(page, 'Escape');
  await keyUp(page, 'Escape');
  let drawsEnded = await draws(page);
  for (let waited = 0; waited < 3000; waited += 200) {
    await dt.sleep(200);
    const now = await draws(page);
    if (now === drawsEnded) break;
    drawsEnded = now;
  }
  const last = await dt.screenshot(page);
  const endSound = await soundBuffers(page);
  await dt.sleep(600);
  const later = await dt.screenshot(page);
  const laterSound = await soundBuffers(page);
  keep(later, 'ended');
  const drawsAfter = (await draws(page)) - drawsEnded;
  check(drawsPlaying > 0 && drawsAfter === 0, 'the game draws no frame after Escape',
        `${drawsPlaying} draw calls in 0.2 s of play, ${drawsAfter} in 0.6 s after the end`);
  const still = differences(last, later, 0).count;
  check(moving > 0 && still === 0, 'the last frame stays after the end',
        `${moving} pixels changed in play over half a second, ${still} after the end`);
  check(playShown(later), 'the last frame is the play screen');
  check(laterSound.sounding === endSound.sounding, 'the sound stops at the end',
        `${laterSound.sounding - endSound.sounding} of ${laterSound.started - endSound.started} buffers sounding after it`);
}

// The platform layer's checks, each on a fresh page at the title; the page
// shows the game's 800 x 600 pixels as they are.
async function platformChecks(page, url) {
  const tools = {
    keyDown, keyUp, click, check, sleep: dt.sleep, evaluate: dt.evaluate, canvasView: dt.screenshot,
    canvasPoint: async (p, x, y) => [x, y], waitForScreen, titleShown, upgradeShown, playShown,
  };
  for (const [name, run] of Object.entries(require('./platform_checks'))) {
    await dt.navigate(page, url);
    const title = await waitForScreen(page, titleShown, 30000);
    if (check(title.ok, `${name}: the title screen appears`)) await run(page, tools);
  }
}

(async () => {
  try {
    await main();
  } catch (e) {
    check(false, 'the browser test ran to its end', e.stack || String(e));
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})();
