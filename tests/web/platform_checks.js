'use strict';
// Checks of the browser build's platform layer. The browser test runs each
// exported function on a fresh page showing the title, with (page, tools):
// tools holds the test's helpers keyDown(page, name), keyUp(page, name),
// click(page, x, y), check(ok, what, detail), sleep(ms), evaluate(page,
// expression), canvasView(page) (the game's picture in its 800 x 600
// pixels), canvasPoint(page, x, y) (where a game pixel is on the page),
// waitForScreen(page, ready, ms) and the screen tests titleShown,
// upgradeShown and playShown.
//   contextOnTitle, contextInPlay: the WebGL context lost and given back;
//     the game draws nothing meanwhile, then the same picture again, and
//     plays on;
//   burstThenEscape: a burst of arrow-key pairs in play, then Escape: the
//     game ends within the desktop's time (the layer's queue is bounded),
//     with the canvas's gameend event.
const { pixel, colourDistance } = require('./devtools');

const BurstPairs = 2000;
const EscapeBoundMs = 1500;

// Pixels of a and b in the box (x, y, w, h) that differ by more than a
// colour level; and those of a that are not the colour of its first pixel.
function compareBox(a, b, [x, y, w, h]) {
  let differ = 0;
  let drawn = 0;
  const ground = pixel(a, x, y);
  for (let row = y; row < y + h; row++) {
    for (let column = x; column < x + w; column++) {
      const p = pixel(a, column, row);
      if (colourDistance(p, pixel(b, column, row)) > 1) differ++;
      if (colourDistance(p, ground) > 8) drawn++;
    }
  }
  return { differ, drawn };
}

// From the title into play, as a player gets there: a click, then Return
// until play shows (a Return taken by another test of the upgrade screen's
// frame is gone).
async function intoPlay(page, tools) {
  await tools.click(page, ...(await tools.canvasPoint(page, 400, 300)));
  const upgrade = await tools.waitForScreen(page, tools.upgradeShown, 10000);
  if (!upgrade.ok) return false;
  for (let presses = 0; presses < 8; presses++) {
    await tools.keyDown(page, 'Return');
    await tools.sleep(30);
    await tools.keyUp(page, 'Return');
    if ((await tools.waitForScreen(page, tools.playShown, 1000)).ok) return true;
  }
  return false;
}

// The parts of each screen that hold the same picture from frame to frame:
// the whole title; in play, the status bar's words and the ship at the
// centre (the stars and enemies move on meanwhile).
async function contextComesBack(page, tools, where, steady) {
  const { check } = tools;
  const drawCalls = () => tools.evaluate(page, "typeof drawCalls === 'number' ? drawCalls : -1");
  await tools.sleep(300);
  const before = await tools.canvasView(page);
  const lost = await tools.evaluate(page, `new Promise((done) => {
    const canvas = document.getElementById('canvas');
    window.loseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextlost', () => done(true), { once: true });
    loseContext.loseContext();
    setTimeout(() => done(false), 2000);
  })`);
  if (!check(lost, `${where}: the canvas loses its WebGL context`)) return;
  await tools.sleep(100);
  const drawsLost = await drawCalls();
  await tools.sleep(400);
  const drawsStill = await drawCalls();
  check(drawsLost === drawsStill, `${where}: nothing is drawn while the context is lost`,
        `${drawsStill - drawsLost} draw calls in 0.4 s`);
  const restored = await tools.evaluate(page, `new Promise((done) => {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextrestored', () => done(true), { once: true });
    loseContext.restoreContext();
    setTimeout(() => done(false), 2000);
  })`);
  if (!check(restored, `${where}: the context is given back`)) return;
  await tools.sleep(300);
  const after = await tools.canvasView(page);
  const boxes = steady.map((box) => compareBox(before, after, box));
  const differ = boxes.reduce((sum, box) => sum + box.differ, 0);
  const drawn = boxes.reduce((sum, box) => sum + box.drawn, 0);
  check(drawn > 200 && differ <= 16, `${where}: the same picture comes back with the context`,
        `${differ} pixels differ of ${drawn} drawn in the steady parts`);
  const drawsBack = await drawCalls();
  await tools.sleep(300);
  const drawsOn = await drawCalls();
  check(drawsOn > drawsBack, `${where}: the game draws on after the context came back`,
        `${drawsOn - drawsBack} draw calls in 0.3 s`);
}

async function contextOnTitle(page, tools) {
  await contextComesBack(page, tools, 'title', [[0, 0, 800, 600]]);
}

async function contextInPlay(page, tools) {
  if (!tools.check(await intoPlay(page, tools), 'context in play: Return goes into play')) return;
  await contextComesBack(page, tools, 'play', [[0, 0, 800, 20], [384, 332, 32, 34]]);
}

// The key-downs and key-ups go out without waiting for each other, as fast
// as the driver delivers them; the time runs from Escape's key-down reaching
// the page to the canvas's gameend event.
async function burstThenEscape(page, tools) {
  const { check } = tools;
  if (!check(await intoPlay(page, tools), 'burst: Return goes into play')) return;
  await tools.evaluate(page, `(function () {
    window.burst = { arrows: 0, firstAt: 0, escapeAt: 0, endedAt: 0 };
    addEventListener('keydown', (e) => {
      if (e.key === 'Escape') burst.escapeAt = performance.now();
      else if (!burst.arrows++) burst.firstAt = performance.now();
    }, true);
    document.getElementById('canvas').addEventListener('gameend', () => { burst.endedAt = performance.now(); });
  })()`);
  const sent = [];
  for (let pair = 0; pair < BurstPairs; pair++) sent.push(tools.keyDown(page, 'Left'), tools.keyUp(page, 'Left'));
  sent.push(tools.keyDown(page, 'Escape'), tools.keyUp(page, 'Escape'));
  await Promise.all(sent);
  let burst = null;
  for (let waited = 0; waited <= 5000; waited += 100) {
    burst = await tools.evaluate(page, 'burst');
    if (burst.endedAt) break;
    await tools.sleep(100);
  }
  const took = burst.endedAt - burst.escapeAt;
  check(burst.arrows === BurstPairs && burst.endedAt > 0 && took <= EscapeBoundMs,
        `a burst of ${BurstPairs} arrow-key pairs, then Escape ends the game within ${EscapeBoundMs / 1000} s`,
        `${burst.endedAt ? `${took.toFixed(0)} ms after Escape reached the page` : 'no gameend 5 s after it'}; ` +
        `${burst.arrows} arrow key-downs in ${(burst.escapeAt - burst.firstAt).toFixed(0)} ms before it`);
}

module.exports = { contextOnTitle, contextInPlay, burstThenEscape };
