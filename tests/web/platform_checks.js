'use strict';
// Checks of the browser build's platform layer, run by the browser test in
// the middle of its play-through. Each takes (page, tools): tools holds the
// test's helpers keyDown(page, name), keyUp(page, name), check(ok, what,
// detail) and dt (the browser driver: dt.evaluate, dt.screenshot, ...).
//   contextComesBack(page, tools, where)  the WebGL context lost and given
//     back: the game draws nothing meanwhile, then the same picture again,
//     and plays on;
//   burstThenEscape(page, tools)  a burst of arrow-key pairs, then Escape:
//     the game ends within the desktop's time (the layer's queue is bounded
//     and the page's key repeats build no backlog), with the canvas's
//     gameend event.

const BurstPairs = 2000;
const EscapeBoundMs = 1500;

// Pixels of a and b in the box (x, y, w, h) that differ by more than a
// colour level; and those that are not the colour of the box's first pixel.
function compareBox(dt, a, b, x, y, w, h) {
  let differ = 0;
  let drawn = 0;
  const ground = dt.pixel(a, x, y);
  for (let row = y; row < y + h; row++) {
    for (let column = x; column < x + w; column++) {
      const p = dt.pixel(a, column, row);
      if (dt.colourDistance(p, dt.pixel(b, column, row)) > 1) differ++;
      if (dt.colourDistance(p, ground) > 8) drawn++;
    }
  }
  return { differ, drawn };
}

// Boxes that hold the same picture from frame to frame on each screen:
// the whole title; in play, the status bar's words and the ship at the
// centre (the stars and enemies move on meanwhile).
const steadyBoxes = {
  title: [[0, 0, 800, 600]],
  play: [[0, 0, 800, 20], [384, 332, 32, 34]],
};

async function contextComesBack(page, tools, where) {
  const { dt, check } = tools;
  const drawCalls = () => dt.evaluate(page, "typeof drawCalls === 'number' ? drawCalls : -1");
  await dt.sleep(300);
  const before = await dt.screenshot(page);
  const lost = await dt.evaluate(page, `new Promise((done) => {
    const canvas = document.getElementById('canvas');
    window.loseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextlost', () => done(true), { once: true });
    loseContext.loseContext();
    setTimeout(() => done(false), 2000);
  })`);
  if (!check(lost, `${where}: the canvas loses its WebGL context`)) return;
  await dt.sleep(100);
  const drawsLost = await drawCalls();
  await dt.sleep(400);
  const drawsStill = await drawCalls();
  check(drawsLost === drawsStill, `${where}: nothing is drawn while the context is lost`,
        `${drawsStill - drawsLost} draw calls in 0.4 s`);
  const restored = await dt.evaluate(page, `new Promise((done) => {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextrestored', () => done(true), { once: true });
    loseContext.restoreContext();
    setTimeout(() => done(false), 2000);
  })`);
  if (!check(restored, `${where}: the context is given back`)) return;
  await dt.sleep(300);
  const after = await dt.screenshot(page);
  const boxes = steadyBoxes[where].map(([x, y, w, h]) => compareBox(dt, before, after, x, y, w, h));
  const differ = boxes.reduce((sum, box) => sum + box.differ, 0);
  const drawn = boxes.reduce((sum, box) => sum + box.drawn, 0);
  check(drawn > 200 && differ <= 16, `${where}: the same picture comes back with the context`,
        `${differ} pixels differ of ${drawn} drawn in the steady parts`);
  const drawsBack = await drawCalls();
  await dt.sleep(300);
  const drawsOn = await drawCalls();
  check(drawsOn > drawsBack, `${where}: the game draws on after the context came back`,
        `${drawsOn - drawsBack} draw calls in 0.3 s`);
  return after;
}

// In play. The key-downs and key-ups go out without waiting for each other,
// as fast as the driver delivers them; the time runs from Escape's key-down
// reaching the page to the canvas's gameend event.
async function burstThenEscape(page, tools) {
  const { dt, check } = tools;
  await dt.evaluate(page, `(function () {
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
    burst = await dt.evaluate(page, 'burst');
    if (burst.endedAt) break;
    await dt.sleep(100);
  }
  const took = burst.endedAt - burst.escapeAt;
  check(burst.arrows === BurstPairs && burst.endedAt > 0 && took <= EscapeBoundMs,
        `a burst of ${BurstPairs} arrow-key pairs, then Escape ends the game within ${EscapeBoundMs / 1000} s`,
        `${burst.endedAt ? `${took.toFixed(0)} ms after Escape reached the page` : 'no gameend 5 s after it'}; ` +
        `${burst.arrows} arrow key-downs in ${(burst.escapeAt - burst.firstAt).toFixed(0)} ms before it`);
}

module.exports = { contextComesBack, burstThenEscape };
