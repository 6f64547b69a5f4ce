'use strict';
// The browser build's site played as a player plays it, in Debian's headless
// Chromium and in Debian's Firefox ESR on an X server (drivers.js), the same
// checks in each:
// - the site folder holds the page, the script, the module and the icon;
// - the page: its title is the game's name, its icon the ship, its own text
//   tells the controls, that a click starts and that sound comes with it;
// - a game: the title as the desktop game draws it (docs/title.png is the
//   desktop title), a click to the upgrade screen, Return into play, Space
//   held to fire, Escape to end the game; heard through the sound buffers
//   the page hands to Web Audio (silence on the title and in play until the
//   ship fires, the upgrade screen's loop, the shots, nothing after the end);
//   after the end the page says so, and a key starts a new game;
// - the canvas at the largest 4:3 size that fits windows from phone size up,
//   whole multiples where they fit, the text beside or under it, no
//   scrollbars; a game in a small window, whose clicks land on the scaled
//   canvas, whose keys scroll nothing, and which a click starts again after
//   its end;
// - the messages instead of the game: opened from a file, without WebGL, with
//   the script or the module missing on the host; nothing further loaded and
//   nothing uncaught;
// and no error in the console, no uncaught exception and no failed load.
// Where Firefox has no audio output here (its AudioContext cannot run), its
// leg says so and checks everything but the sound.
//   node tests/web/browser_test.js SITE_DIR [SCREENSHOT_DIR] [BROWSER...]
// BROWSER is chromium or firefox-esr (both by default). Screenshots of each
// step land in SCREENSHOT_DIR/BROWSER when it is given.
const fs = require('fs');
const path = require('path');
const dt = require('./devtools');
const drivers = require('./drivers');

const root = path.resolve(process.argv[2] || 'build-web/site');
const shotsRoot = process.argv[3] ? path.resolve(process.argv[3]) : null;
const browsers = process.argv.length > 4 ? process.argv.slice(4) : drivers.browsers;
const desktopTitle = path.join(__dirname, '..', '..', 'docs', 'title.png');
const platformChecksFile = path.join(__dirname, 'platform_checks.js');
const siteFiles = ['icon.png', 'index.html', 'zorvantike.js', 'zorvantike.wasm'];
const gameName = 'ZORVANTIKE 32KB';
dt.deadline(browsers.length * 300000, 'the browser test');

let passed = 0;
let failed = 0;
let leg = '';
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${leg}${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const note = (text) => console.log(`# ${leg}${text}`);

const isWhite = (c) => c[0] > 240 && c[1] > 240 && c[2] > 240;
// The shots as they stand out on the radar at the screen's centre.
const isShotRed = (c) => c[0] > 240 && c[1] < 40 && c[2] < 40;
const panel = dt.fromUnit(0.6, 0.4, 0.5);
// These look at the game's picture in its own 800 x 600 pixels (canvasView).
const titleShown = (image) => dt.countPixels(image, 177, 110, 26 * 15, 26, isWhite) > 500;
const upgradeShown = (image) => dt.colourDistance(dt.pixel(image, 45, 145), panel) <= 2;
const playShown = (image) => !titleShown(image) && !upgradeShown(image);

const keyDown = (page, name) => page.key('down', name);
const keyUp = (page, name) => page.key('up', name);
async function press(page, name) {
  await keyDown(page, name);
  await dt.sleep(30);
  await keyUp(page, name);
}
async function click(page, x, y) {
  await page.mouse('move', x, y);
  await page.mouse('down', x, y);
  await dt.sleep(50);
  await page.mouse('up', x, y);
}

// Where the page shows the canvas and its text, and how the page stands.
const layout = (page) => dt.evaluate(page, `(function () {
  const box = (e) => { const r = e ? e.getBoundingClientRect() : {}; return { x: r.left, y: r.top, w: r.width || 0, h: r.height || 0 }; };
  const text = (id) => (document.getElementById(id) || {}).innerText || '';
  const root = document.documentElement;
  return {
    width: innerWidth, height: innerHeight, canvas: box(document.getElementById('canvas')),
    info: box(document.getElementById('info')), note: text('note'),
    text: text('info'), title: document.title, mode: document.body.className,
    overflow: [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight],
    scrolled: [scrollX, scrollY, root.scrollTop, document.body.scrollTop],
    rendering: getComputedStyle(document.getElementById('canvas')).imageRendering,
    scripts: [...document.querySelectorAll('script[src]')].map((s) => s.getAttribute('src')),
    preloads: document.querySelectorAll('link[rel=preload]').length,
    icon: (document.querySelector('link[rel~=icon]') || {}).href || '',
  };
})()`);

// A point of the game's 800 x 600 as a page point on the canvas.
async function canvasPoint(page, x, y) {
  const { canvas } = await layout(page);
  return [canvas.x + ((x + 0.5) * canvas.w) / 800, canvas.y + ((y + 0.5) * canvas.h) / 600];
}

// The game's picture as the page shows it, taken back to 800 x 600 (each
// game pixel from the screen pixel at its centre); `png` is the whole page.
async function canvasView(page) {
  const { canvas } = await layout(page);
  const shot = await dt.screenshot(page);
  const rgb = Buffer.alloc(800 * 600 * 3);
  for (let y = 0; y < 600; y++) {
    const sy = Math.min(shot.height - 1, Math.max(0, Math.floor(canvas.y + ((y + 0.5) * canvas.h) / 600)));
    for (let x = 0; x < 800; x++) {
      const sx = Math.min(shot.width - 1, Math.max(0, Math.floor(canvas.x + ((x + 0.5) * canvas.w) / 800)));
      shot.rgb.copy(rgb, (y * 800 + x) * 3, (sy * shot.width + sx) * 3, (sy * shot.width + sx) * 3 + 3);
    }
  }
  return { width: 800, height: 600, rgb, png: shot.png };
}

// From an upgrade screen into play: Return, again as a player would when a
// Return taken by the screen's other tests of the frame is gone.
async function returnIntoPlay(page) {
  let playing = { ok: false, image: null };
  for (let presses = 0; presses < 8 && !playing.ok; presses++) {
    await press(page, 'Return');
    playing = await waitForScreen(page, playShown, 1000);
  }
  return playing;
}

async function waitForScreen(page, ready, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let image = null;
  for (;;) {
    try {
      image = await canvasView(page);
    } catch (e) {
      image = null; // between two pages
    }
    if ((image && ready(image)) || Date.now() > end) return { image, ok: Boolean(image && ready(image)) };
    await dt.sleep(100);
  }
}

let shots = null;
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

const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
const inside = (r, l) => r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= l.width + 0.5 && r.y + r.h <= l.height + 0.5;

// The test's instruments, set before the page's own scripts run: the
// page's WebGL draw calls (window.drawCalls), the audio contexts it makes
// (window.audioContexts), the sound buffers it hands to Web Audio
// (window.soundBuffers: started, and with a sample that is not silence),
// and the errors and rejected promises the page lets through uncancelled
// (window.unhandled), looked at once every listener has had them.
const instruments = `(function () {
  window.unhandled = [];
  for (const type of ['error', 'unhandledrejection']) {
    addEventListener(type, (e) => setTimeout(() => {
      if (!e.defaultPrevented) window.unhandled.push(type + ': ' + String(type === 'error' ? e.message : e.reason));
    }));
  }
  window.drawCalls = 0;
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function () { window.drawCalls++; return draw.apply(this, arguments); };
  }
  window.audioContexts = [];
  const Audio = window.AudioContext;
  const Counted = function () { const context = new Audio(...arguments); window.audioContexts.push(context); return context; };
  Counted.prototype = Audio.prototype;
  window.AudioContext = Counted;
  if (window.webkitAudioContext) window.webkitAudioContext = Counted;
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
// The state of the game's audio context, or 'none' before it made one.
const audioState = (page) =>
  dt.evaluate(page, "window.audioContexts.length ? window.audioContexts[window.audioContexts.length - 1].state : 'none'");
// Whether this browser can run any audio context at all after a click: one
// of its own, not the page's, resumed and closed again.
const audioCanRun = (page) => dt.evaluate(page, `(async () => {
  const context = new AudioContext.prototype.constructor();
  await Promise.race([context.resume(), new Promise((resolve) => setTimeout(resolve, 1000))]);
  const state = context.state;
  context.close();
  return state === 'running';
})()`);

function checkSite() {
  leg = '';
  const files = fs.readdirSync(root).sort();
  check(JSON.stringify(files) === JSON.stringify(siteFiles), 'the site folder holds the page, the script, the module and the icon alone',
        files.join(' '));
  // The tab's icon is the ship picture: 32 x 32, its red nose at the top
  // centre, clear corners.
  const icon = dt.readPng(fs.readFileSync(path.join(root, 'icon.png')));
  const nose = dt.pixel(icon, 15, 0);
  check(icon.width === 32 && icon.height === 32 && nose[0] > 100 && nose[0] > 3 * Math.max(nose[1], nose[2]),
        'the icon is the ship', `${icon.width} x ${icon.height}, top centre ${nose.join(',')}`);
}

async function main() {
  checkSite();
  for (const name of browsers) {
    leg = `${name}: `;
    shots = shotsRoot ? path.join(shotsRoot, name) : null;
    if (shots) fs.mkdirSync(shots, { recursive: true });
    try {
      await playLeg(name);
      await noWebGlLeg(name);
    } catch (e) {
      check(false, 'the leg ran to its end', e.stack || String(e));
    }
  }
}

async function playLeg(name) {
  const server = await dt.serve(root);
  const browser = await drivers.launch(name);
  note(`${browser.version}, site at ${server.url}`);
  try {
    const page = await browser.openPage();
    await page.addInitScript(instruments);
    await page.setViewport(1024, 768);
    const url = `${server.url}index.html`;
    const sound = await play(page, url);
    await windows(page, url);
    await smallWindowGame(page, url);
    await platformChecks(page, url, sound);
    check(page.errors.length === 0, 'the console stays free of errors', page.errors.join('; '));
    const unhandled = await dt.evaluate(page, 'window.unhandled');
    check(unhandled.length === 0, 'the page leaves no error unhandled', unhandled.join('; '));
    check(server.missing.length === 0, 'the page finds everything it loads', server.missing.join(' '));
    check(server.requested.includes('icon.png'), 'the tab asks for the icon');
    await messages(page);
  } finally {
    await browser.close();
    server.close();
  }
}

async function play(page, url) {
  await page.load(url);

  // The title, against the desktop game's own title, with the page's text
  // beside it in a 1024 x 768 window.
  const title = await waitForScreen(page, titleShown, 30000);
  keep(title.image, 'title');
  if (!check(title.ok, 'the title screen appears')) return false;
  const start = await layout(page);
  check(start.canvas.w === 800 && start.canvas.h === 600, 'a 1024 x 768 window shows the canvas at 800 x 600',
        `${start.canvas.w} x ${start.canvas.h}`);
  const desktop = dt.readPng(fs.readFileSync(desktopTitle));
  // The same picture within a colour level; a few rows where the two
  // renderers break texel ties apart would be tolerated, no more.
  const level = differences(title.image, desktop, 1);
  check(level.count <= 800 * 2, 'the title is the desktop title within a colour level',
        `${level.count} pixels differ, rows ${level.rows.slice(0, 8).join(' ')}${level.rows.length > 8 ? ' ...' : ''}`);
  check(level.rows.length <= 2, 'at most two rows of the title differ');

  // What the page itself says before the first click.
  check(start.title === gameName, "the tab's title is the game's name", start.title);
  check(start.icon === `${url.replace(/index\.html$/, '')}icon.png`, 'the page names icon.png as its icon', start.icon);
  const words = ['click', 'start', 'sound', 'Return', '←', '→', '↑', '↓', 'Space', 'fire', 'Escape'];
  const lacking = words.filter((w) => !start.text.toLowerCase().includes(w.toLowerCase()));
  check(lacking.length === 0, 'the page tells the controls, that a click starts and that sound comes with it',
        lacking.length ? `no ${lacking.join(', ')} in: ${start.text.replace(/\s+/g, ' ')}` : '');
  check(inside(start.info, start) && !overlaps(start.info, start.canvas), 'the text stands beside the canvas, in the window');

  check((await audioState(page)) !== 'running', 'no sound before the first click');

  // The left button released on the title starts a game at its upgrade screen.
  const titleSound = await soundBuffers(page);
  await click(page, ...(await canvasPoint(page, 400, 300)));
  const upgrade = await waitForScreen(page, upgradeShown, 10000);
  keep(upgrade.image, 'upgrade');
  if (!check(upgrade.ok, 'a click starts a game at the upgrade screen')) return false;
  await dt.sleep(600);
  let sound = (await audioState(page)) === 'running';
  if (!sound && !(await audioCanRun(page))) {
    note('no audio output in this browser here: its audio contexts stay suspended, so the sound is not checked');
  } else {
    sound = true;
    check((await audioState(page)) === 'running', 'the click starts the sound');
    const upgradeSound = await soundBuffers(page);
    check(titleSound.sounding === 0 && upgradeSound.sounding > 0, 'the upgrade screen plays its loop',
          `${titleSound.sounding} of ${titleSound.started} buffers sounding on the title, ` +
          `${upgradeSound.sounding - titleSound.sounding} of ${upgradeSound.started - titleSound.started} after the click`);
  }

  // Return: play.
  const playing = await returnIntoPlay(page);
  keep(playing.image, 'play');
  if (!check(playing.ok, 'Return goes from the upgrade screen into play')) return sound;
  // Level 1 is a single orb, which the volley can destroy at once: then the
  // level is cleared and the next level's upgrade screen shows. Return goes
  // into that level's play, and all of it is seen there again.
  let playSound, calmSound, firingSound, redBefore, firing;
  for (let level = 1; ; level++) {
    // Play is silent until the ship fires: the upgrade loop stops with Return.
    await dt.sleep(200);
    playSound = await soundBuffers(page);
    await dt.sleep(400);
    const calm = await canvasView(page);
    redBefore = dt.countPixels(calm, 300, 250, 200, 200, isShotRed);

    // Space held: the ship fires.
    calmSound = await soundBuffers(page);
    await keyDown(page, 'space');
    await dt.sleep(500);
    firing = await canvasView(page);
    await keyUp(page, 'space');
    firingSound = await soundBuffers(page);
    if (!upgradeShown(firing) || level === 3) break;
    keep(firing, `cleared-${level}`);
    note(`level ${level} cleared while firing: Return into the next level`);
    if (!check((await returnIntoPlay(page)).ok, `Return goes from the upgrade screen of level ${level + 1} into play`)) return sound;
  }
  if (sound) {
    check(calmSound.sounding === playSound.sounding && firingSound.sounding > calmSound.sounding, 'firing sounds',
          `${calmSound.sounding - playSound.sounding} of ${calmSound.started - playSound.started} buffers sounding ` +
          `before, ${firingSound.sounding - calmSound.sounding} of ${firingSound.started - calmSound.started} while firing`);
  }
  keep(firing, 'firing');
  const redFiring = dt.countPixels(firing, 300, 250, 200, 200, isShotRed);
  check(redFiring > redBefore, 'a held Space shows shots', `${redBefore} shot pixels before, ${redFiring} while firing`);

  // Escape ends the game: the drawing stops with the last frame shown, the
  // sound stops, and nothing is thrown. The shots still flying may clear the
  // level before Escape reaches the game: on the upgrade screen Escape does
  // nothing, so Return goes into the next level's play and Escape again.
  let reference = firing;
  let moving, drawsPlaying, drawsEnded, last;
  for (let escapes = 1; ; escapes++) {
    await dt.sleep(500);
    moving = differences(await canvasView(page), reference, 0).count;
    const drawsBefore = await draws(page);
    await dt.sleep(200);
    drawsPlaying = (await draws(page)) - drawsBefore;
    await dt.evaluate(page, 'window.samePage = true');
    await keyDown(page, 'Escape');
    await keyUp(page, 'Escape');
    drawsEnded = await draws(page);
    for (let waited = 0; waited < 3000; waited += 200) {
      await dt.sleep(200);
      const now = await draws(page);
      if (now === drawsEnded) break;
      drawsEnded = now;
    }
    last = await canvasView(page);
    if (!upgradeShown(last) || escapes === 3) break;
    keep(last, `cleared-before-escape-${escapes}`);
    note('the level was cleared before Escape: Return into the next level, then Escape again');
    const next = await returnIntoPlay(page);
    if (!check(next.ok, 'Return goes from the next upgrade screen into play')) return sound;
    reference = next.image;
  }
  const endSound = await soundBuffers(page);
  await dt.sleep(600);
  const later = await canvasView(page);
  const laterSound = await soundBuffers(page);
  keep(later, 'ended');
  const drawsAfter = (await draws(page)) - drawsEnded;
  check(drawsPlaying > 0 && drawsAfter === 0, 'the game draws no frame after Escape',
        `${drawsPlaying} draw calls in 0.2 s of play, ${drawsAfter} in 0.6 s after the end`);
  const still = differences(last, later, 0).count;
  check(moving > 0 && still === 0, 'the last frame stays after the end',
        `${moving} pixels changed in play over half a second, ${still} after the end`);
  check(playShown(later), 'the last frame is the play screen');
  if (sound) {
    check(laterSound.sounding === endSound.sounding, 'the sound stops at the end',
          `${laterSound.sounding - endSound.sounding} of ${laterSound.started - endSound.started} buffers sounding after it`);
  }
  const ended = await layout(page);
  check(/game over/i.test(ended.note) && /play again/i.test(ended.note) && inside(ended.info, ended) &&
        !overlaps(ended.info, ended.canvas), 'the page says the game is over and how to play again, beside the game', ended.note);
  check(ended.title === gameName, "the game leaves the tab's title alone", ended.title);
  check(await dt.evaluate(page, 'window.samePage === true'), 'letting go of Escape does not start again');

  // A key starts a new game: the title again, then a click, the upgrade screen.
  await press(page, 'Return');
  const again = await waitForScreen(page, titleShown, 30000);
  keep(again.image, 'again');
  check(again.ok && !(await dt.evaluate(page, 'window.samePage === true')), 'a key after the end brings the title back');
  await click(page, ...(await canvasPoint(page, 400, 300)));
  const second = await waitForScreen(page, upgradeShown, 10000);
  check(second.ok, 'and a click on it starts a new game');
  return sound;
}

// The canvas in windows from phone size up, on the title: for each, the
// times it is shown at when whole multiples fit (0 when it is shrunk).
const windowCases = [
  { width: 1024, height: 768, times: 1 },
  { width: 1900, height: 1300, times: 2 },
  { width: 640, height: 480, times: 0 },
  { width: 640, height: 360, times: 0 },
  { width: 360, height: 640, times: 0 },
  { width: 320, height: 480, times: 0 },
];

async function windows(page, url) {
  await page.load(url);
  const title = await waitForScreen(page, titleShown, 30000);
  if (!check(title.ok, 'the title screen appears again')) return;
  for (const { width, height, times } of windowCases) {
    await page.setViewport(width, height);
    await dt.sleep(300);
    const l = await layout(page);
    const { canvas: c, info: i } = l;
    const what = `${width} x ${height}`;
    const detail = `canvas ${c.w} x ${c.h} at ${c.x},${c.y}; text ${i.w} x ${i.h} at ${i.x},${i.y}`;
    check(l.width === width && l.height === height, `${what}: the window is that size`, `${l.width} x ${l.height}`);
    check(c.w * 3 === c.h * 4 && c.w > 0, `${what}: the canvas keeps its 4:3 shape`, detail);
    check(inside(c, l) && inside(i, l) && !overlaps(c, i), `${what}: the canvas and the text are in the window, apart`, detail);
    check(l.overflow[0] <= 0 && l.overflow[1] <= 0, `${what}: nothing overflows (no scrollbars)`, `overflow ${l.overflow.join(' x ')}`);
    if (times) {
      check(c.w === 800 * times, `${what}: the canvas is ${times} times 800 x 600`, detail);
    } else {
      // As large as fits: with the text where it is, the canvas reaches the
      // window's edge across or down.
      const across = l.mode === 'side' ? width - c.w - i.w : width - c.w;
      const down = l.mode === 'side' ? height - c.h : height - c.h - i.h;
      check(c.w < 800 && Math.min(across, down) < 4, `${what}: the canvas is shrunk to the largest size that fits`,
            `${detail}, ${across} px left across, ${down} down (text ${l.mode})`);
    }
    const view = await canvasView(page);
    keep(view, `window-${width}x${height}`);
    check(titleShown(view), `${what}: the title shows on the scaled canvas`);
  }
  const l = await layout(page);
  check(l.rendering === 'pixelated', 'the pixels of a scaled canvas stay sharp (image-rendering)', l.rendering);
}

// A game in a 640 x 480 window: a click on the scaled canvas, keys that
// scroll nothing, the end, and a click that starts again.
async function smallWindowGame(page, url) {
  await page.setViewport(640, 480);
  await page.load(url);
  const title = await waitForScreen(page, titleShown, 30000);
  if (!check(title.ok, '640 x 480: the title screen appears')) return;
  await click(page, ...(await canvasPoint(page, 400, 300)));
  const upgrade = await waitForScreen(page, upgradeShown, 10000);
  keep(upgrade.image, 'small-upgrade');
  if (!check(upgrade.ok, '640 x 480: a click on the scaled canvas starts a game')) return;
  const playing = await returnIntoPlay(page);
  if (!check(playing.ok, '640 x 480: Return goes into play')) return;
  for (const key of ['Down', 'Right', 'Up', 'Left', 'space', 'Down', 'space']) {
    await keyDown(page, key);
    await dt.sleep(250);
    await keyUp(page, key);
  }
  const played = await layout(page);
  check(played.scrolled.every((v) => v === 0), '640 x 480: the arrow keys and Space scroll nothing', played.scrolled.join(' '));
  // The shots or the ship may have cleared level 1 (a single orb): Escape
  // does nothing on the upgrade screen, so Return goes into play first.
  let view = await canvasView(page);
  for (let escapes = 1; escapes <= 3 && (escapes === 1 || upgradeShown(view)); escapes++) {
    if (upgradeShown(view)) {
      note('640 x 480: the level was cleared before Escape: Return into the next level first');
      if (!check((await returnIntoPlay(page)).ok, '640 x 480: Return goes from the next upgrade screen into play')) return;
    }
    await press(page, 'Escape');
    await dt.sleep(500);
    view = await canvasView(page);
  }
  const ended = await layout(page);
  keep(view, 'small-ended');
  check(/game over/i.test(ended.note) && inside(ended.info, ended) && !overlaps(ended.info, ended.canvas),
        '640 x 480: the page says the game is over, beside the game', ended.note);
  await dt.evaluate(page, 'window.samePage = true');
  await click(page, ...(await canvasPoint(page, 400, 300)));
  const again = await waitForScreen(page, titleShown, 30000);
  check(again.ok && !(await dt.evaluate(page, 'window.samePage === true')), '640 x 480: a click after the end brings the title back');
  await page.setViewport(1024, 768);
}

// The browser layer's own checks (platform_checks.js, when there is one),
// each on a fresh page at the title in a 1024 x 768 window.
async function platformChecks(page, url, sound) {
  if (!fs.existsSync(platformChecksFile)) return;
  const tools = {
    keyDown, keyUp, click, check, sound, sleep: dt.sleep, screenshot: dt.screenshot, evaluate: dt.evaluate,
    canvasView, canvasPoint, waitForScreen, titleShown, upgradeShown, playShown,
  };
  for (const [name, run] of Object.entries(require(platformChecksFile))) {
    if (typeof run !== 'function') continue;
    await page.setViewport(1024, 768);
    await page.load(url);
    const title = await waitForScreen(page, titleShown, 30000);
    if (check(title.ok, `${name}: the title screen appears`)) await run(page, tools);
  }
}

// The message in place of the game: readable (not squeezed beside a black
// canvas), in the window, and nothing of the game loaded.
async function shownAlone(page, what, pattern, { loaded = false } = {}) {
  const l = await layout(page);
  check(pattern.test(l.note), `${what}: the page says what is wrong`, l.note);
  check(l.mode === 'failed' && l.canvas.w === 0 && l.info.w >= Math.min(300, l.width) && inside(l.info, l),
        `${what}: the message stands alone, readable`, `canvas ${l.canvas.w} wide, text ${l.info.w} x ${l.info.h}`);
  if (!loaded) check(l.scripts.length === 0 && l.preloads === 0, `${what}: nothing of the game is loaded`, l.scripts.join(' '));
  check(l.title === gameName, `${what}: the tab's title is the game's name`, l.title);
}

// Opened from a file, and from a host that lacks the script or the module.
async function messages(page) {
  page.errors.length = 0;
  await page.load(`file://${path.join(root, 'index.html')}`);
  await dt.sleep(500);
  await shownAlone(page, 'opened from a file', /web server/);
  check(page.errors.length === 0, 'opened from a file: no error', page.errors.join('; '));

  for (const lost of ['zorvantike.js', 'zorvantike.wasm']) {
    const host = await dt.serve(root, { hide: [lost] });
    page.errors.length = 0;
    await page.load(`${host.url}index.html`);
    let l = null;
    for (let waited = 0; waited < 10000; waited += 100) {
      l = await layout(page);
      if (l.mode === 'failed') break;
      await dt.sleep(100);
    }
    keep(await canvasView(page).catch(() => null), `no-${lost}`);
    await shownAlone(page, `${lost} missing`, /could not/, { loaded: true });
    const unhandled = await dt.evaluate(page, 'window.unhandled');
    check(unhandled.length === 0, `${lost} missing: the page leaves no error unhandled`, unhandled.join('; '));
    // The runtime rejects a promise of its own after the message: the page
    // cancels that rejection, and Chromium's console then keeps quiet.
    // Firefox's remote log reports it all the same, so there it is told.
    const uncaught = page.errors.filter((e) => /^(uncaught|console\.error)/.test(e));
    if (page.logsCancelledRejections) {
      if (uncaught.length && !unhandled.length) note(`${lost} missing: the remote log still reports what the page cancelled: ${uncaught.join('; ')}`);
    } else {
      check(uncaught.length === 0, `${lost} missing: nothing uncaught in the console`, uncaught.join('; '));
    }
    host.close();
  }
}

// A browser with WebGL turned off: the message, and not one request for
// the script or the module.
async function noWebGlLeg(name) {
  const server = await dt.serve(root);
  const browser = await drivers.launch(name, { webgl: false });
  try {
    const page = await browser.openPage();
    await page.setViewport(640, 480);
    await page.load(`${server.url}index.html`);
    await dt.sleep(1000);
    const shot = await dt.screenshot(page);
    keep(shot, 'no-webgl');
    await shownAlone(page, 'without WebGL', /needs WebGL/);
    const game = server.requested.filter((file) => /^zorvantike\./.test(file));
    check(game.length === 0, 'without WebGL: the script and the module are not asked for', game.join(' '));
    check(page.errors.length === 0, 'without WebGL: no error', page.errors.join('; '));
  } finally {
    await browser.close();
    server.close();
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
