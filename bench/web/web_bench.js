'use strict';
// What the browser build costs a player, in Debian's headless Chromium on
// SwiftShader, run by hand after `make web` and `make test-web`:
//   node bench/web/web_bench.js [ROUNDS] [BUILD_WEB]
// - bytes transferred: the site (page, script, module, icon) served gzipped (level 9)
//   as the browser receives them (the network's encoded lengths, headers
//   included), and the four files' gzipped sizes alone;
// - first frame from navigation, cold: a new browser with a new profile for
//   every run, the time from the navigation's start to the animation frame
//   after the page's first draw call; a reference page (one WebGL gradient
//   quad drawn at load) measured the same way in the same rounds; and both
//   again in a browser that has shown the reference page in another tab
//   first (its GPU process started; nothing cached), with the time at which
//   the game's module had arrived;
// - frames a second: animation frames in which the page drew, over 3 s after
//   1 s: the game's title, its upgrade screen after a click, and play of
//   level 5 (the benchmark's page program bench/web/web_screens.cpp: the
//   game's start-up, then that screen for ever, the ship firing); and the
//   main thread's busy time a frame over the same 3 s (the browser's own
//   count of the time its main thread spent in tasks), against the
//   reference page's.
// The rounds interleave everything; medians are printed at the end.
const fs = require('fs');
const path = require('path');
const dt = require('../../tests/web/devtools');

const rounds = Math.max(1, parseInt(process.argv[2] || '5', 10));
const webBuild = path.resolve(process.argv[3] || 'build-web');
const checksBuild = path.join(webBuild, 'tests', 'web');
const site = path.join(webBuild, 'site');
dt.deadline(rounds * 120000 + 60000, 'the browser benchmark');

// The instrument, before any script of the page: draw calls counted, and the
// first animation frame after the first one timed.
const instrument = `(function () {
  window.drawCalls = 0;
  window.firstFrameMs = null;
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function () {
      if (window.drawCalls++ === 0) requestAnimationFrame(function () { window.firstFrameMs = performance.now(); });
      return draw.apply(this, arguments);
    };
  }
  window.framesDrawn = 0;
  let seen = 0;
  (function tick() {
    if (window.drawCalls !== seen) { seen = window.drawCalls; window.framesDrawn++; }
    requestAnimationFrame(tick);
  })();
})();`;

const referencePage = `<!doctype html><meta charset="utf-8"><title>reference</title>
<style>html,body{margin:0;background:#000}</style><canvas id="c" width="800" height="600"></canvas>
<script>
var gl = document.getElementById('c').getContext('webgl');
function shader(type, text) { var s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; }
var p = gl.createProgram();
gl.attachShader(p, shader(gl.VERTEX_SHADER, 'attribute vec2 a; attribute vec3 c; varying vec3 v; void main() { v = c; gl_Position = vec4(a, 0.0, 1.0); }'));
gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'precision mediump float; varying vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }'));
gl.linkProgram(p); gl.useProgram(p);
var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1,1,.4,.1,.2, 1,1,.4,.1,.2, -1,-1,.1,.05,.05, 1,-1,.1,.05,.05]), gl.STATIC_DRAW);
var a = gl.getAttribLocation(p, 'a'), c = gl.getAttribLocation(p, 'c');
gl.enableVertexAttribArray(a); gl.vertexAttribPointer(a, 2, gl.FLOAT, false, 20, 0);
gl.enableVertexAttribArray(c); gl.vertexAttribPointer(c, 3, gl.FLOAT, false, 20, 8);
(function frame() { gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); requestAnimationFrame(frame); })();
</script>`;

async function withBrowser(fn) {
  const browser = await dt.launchChromium({ extraArgs: ['--autoplay-policy=no-user-gesture-required'] });
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

async function openInstrumented(browser, record) {
  const page = await dt.openPage(browser, { record });
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: instrument });
  return page;
}

// Bytes on the wire for one cold load of `url`, and its first frame; with
// `warmUp`, that page is shown first in another tab, so the browser's GPU
// process is running already (the HTTP cache stays off).
async function coldLoad(url, warmUp) {
  return withBrowser(async (browser) => {
    if (warmUp) {
      const first = await openInstrumented(browser, false);
      await dt.navigate(first, warmUp);
      for (let waited = 0; waited < 20000; waited += 20) {
        if ((await dt.evaluate(first, 'window.firstFrameMs')) !== null) break;
        await dt.sleep(20);
      }
      await browser.cdp.send('Target.closeTarget', { targetId: first.targetId });
    }
    const page = await openInstrumented(browser, false);
    const encoded = new Map();
    page.on('Network.responseReceived', (e) => encoded.set(e.requestId, { url: e.response.url, bytes: 0 }));
    page.on('Network.loadingFinished', (e) => {
      if (encoded.has(e.requestId)) encoded.get(e.requestId).bytes = e.encodedDataLength;
    });
    await page.send('Network.enable');
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    await dt.navigate(page, url);
    let first = null;
    for (let waited = 0; waited < 20000 && first === null; waited += 20) {
      await dt.sleep(20);
      first = await dt.evaluate(page, 'window.firstFrameMs');
    }
    await dt.sleep(200);
    // When the module had arrived (the rest of the first frame is its
    // compilation, the game's start-up and the first frame's drawing).
    const moduleMs = await dt.evaluate(page,
      "(performance.getEntriesByType('resource').find((e) => /\\.wasm$/.test(e.name)) || {}).responseEnd || null");
    let transferred = 0;
    for (const entry of encoded.values()) transferred += entry.bytes;
    return { first, transferred, moduleMs };
  });
}

// Frames a second of a screen: `setUp` brings the page there.
async function framesPerSecond(url, setUp) {
  return withBrowser(async (browser) => {
    const page = await openInstrumented(browser, false);
    await dt.navigate(page, url);
    for (let waited = 0; waited < 20000; waited += 50) {
      if (await dt.evaluate(page, 'window.drawCalls > 0')) break;
      await dt.sleep(50);
    }
    if (setUp) await setUp(page);
    await page.send('Performance.enable');
    const busy = async () =>
      (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value * 1000;
    await dt.sleep(1000);
    const start = await dt.evaluate(page, '[window.framesDrawn, performance.now()]');
    const busyStart = await busy();
    await dt.sleep(3000);
    const end = await dt.evaluate(page, '[window.framesDrawn, performance.now()]');
    const busyEnd = await busy();
    const frames = end[0] - start[0];
    return { fps: (frames * 1000) / (end[1] - start[1]), busyMs: (busyEnd - busyStart) / frames };
  });
}

async function clickToUpgrade(page) {
  for (const type of ['mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', { type, x: 400, y: 300, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    await dt.sleep(50);
  }
  await dt.sleep(500);
}

function gzipSizes(dir, files) {
  const zlib = require('zlib');
  let raw = 0, gz = 0;
  const rows = files.map((file) => {
    const bytes = fs.readFileSync(path.join(dir, file));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += packed;
    return `${file} ${bytes.length} B, gzipped ${packed} B`;
  });
  return { raw, gz, rows };
}

(async () => {
  const files = ['index.html', 'zorvantike.js', 'zorvantike.wasm', 'icon.png'];
  const sizes = gzipSizes(site, files);
  for (const row of sizes.rows) console.log(`size ${row}`);
  console.log(`size total ${sizes.raw} B, gzipped ${sizes.gz} B (${(sizes.gz / 1024).toFixed(1)} KiB)`);

  const extra = { 'reference.html': null };
  const referenceFile = path.join(require('os').tmpdir(), `zorvantike-reference-${process.pid}.html`);
  fs.writeFileSync(referenceFile, referencePage);
  dt.onCleanUp(() => fs.rmSync(referenceFile, { force: true }));
  extra['reference.html'] = referenceFile;
  for (const file of ['web_screens.html', 'web_screens.js', 'web_screens.wasm']) extra[file] = path.join(checksBuild, file);
  const server = await dt.serve(site, { gzip: true, extra });

  const results = {};
  const add = (name, value) => {
    (results[name] = results[name] || []).push(value);
    console.log(`round ${name} ${typeof value === 'number' ? value.toFixed(1) : value}`);
  };
  const jobs = [
    async () => {
      const game = await coldLoad(`${server.url}index.html`);
      add('first_frame_ms game', game.first);
      add('transferred_B game', game.transferred);
      add('module_loaded_ms game', game.moduleMs);
    },
    async () => add('first_frame_ms reference', (await coldLoad(`${server.url}reference.html`)).first),
    async () => {
      const game = await coldLoad(`${server.url}index.html`, `${server.url}reference.html`);
      add('first_frame_ms game, browser running', game.first);
      add('module_loaded_ms game, browser running', game.moduleMs);
    },
    async () => add('first_frame_ms reference, browser running', (await coldLoad(`${server.url}reference.html`, `${server.url}reference.html`)).first),
    ...[['title', 'index.html'], ['upgrade', 'index.html', clickToUpgrade], ['level5', 'web_screens.html?level5'],
      ['reference', 'reference.html']].map(([name, file, setUp]) => async () => {
      const screen = await framesPerSecond(`${server.url}${file}`, setUp);
      add(`fps ${name}`, screen.fps);
      add(`main_thread_ms_a_frame ${name}`, screen.busyMs);
    }),
  ];
  for (let round = 0; round < rounds; round++) {
    for (let k = 0; k < jobs.length; k++) await jobs[(k + round) % jobs.length]();
  }
  server.close();
  console.log(`medians of ${rounds} interleaved rounds:`);
  for (const [name, values] of Object.entries(results)) console.log(`median ${name} ${dt.median(values).toFixed(1)}`);
  const ratio = (name, reference) => dt.median(results[name].map((v, i) => v / results[reference][i])).toFixed(2);
  console.log(`median first frame game / reference ${ratio('first_frame_ms game', 'first_frame_ms reference')}`);
  console.log(`median first frame game / reference, browser running ${
    ratio('first_frame_ms game, browser running', 'first_frame_ms reference, browser running')}`);
  for (const name of ['title', 'upgrade', 'level5']) {
    console.log(`median main thread a frame ${name} / reference ${
      ratio(`main_thread_ms_a_frame ${name}`, 'main_thread_ms_a_frame reference')}`);
  }
  process.exit(0);
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
