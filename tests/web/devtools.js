'use strict';
// What the browser test and the browser benchmark share: a static server on
// 127.0.0.1, Debian's headless Chromium started with a fresh profile, a
// DevTools protocol client over a WebSocket of our own (node 18 has no
// WebSocket, and nothing outside node is needed), and a PNG reader for the
// screenshots. Firefox, over the same WebSocket, is in firefox.js; the
// browser test reaches both through drivers.js, and evaluate() and
// screenshot() here take a page of either. Everything a run starts is ended
// by cleanUp(), also when the process is interrupted or a step throws.
const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

// ---------------------------------------------------------------- cleanup

const cleanups = [];
let exiting = false;

function onCleanUp(fn) {
  cleanups.push(fn);
}

// The synchronous last resort: runs on every exit of the process.
function cleanUpNow() {
  while (cleanups.length) {
    try {
      cleanups.pop()(true);
    } catch (e) {
      // keep cleaning up the rest
    }
  }
}

process.on('exit', cleanUpNow);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    if (exiting) return;
    exiting = true;
    console.error(`stopped by ${signal}`);
    process.exit(2);
  });
}

// Ends the process after `ms` whatever it is waiting for: a run is bounded.
function deadline(ms, what) {
  const timer = setTimeout(() => {
    console.error(`FAIL ${what}: not done within ${ms / 1000} s`);
    process.exit(1);
  }, ms);
  timer.unref();
  return timer;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---------------------------------------------------------------- server

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Serves the files of `root` (no folders below it) on 127.0.0.1 at a free
// port; `gzip` compresses every answer as a web server would. Requests for
// anything else, and for the names in `hide` (a host that lost a file), are
// answered 404 and remembered in `server.missing`; every request is in
// `server.requested`.
function serve(root, { gzip = false, extra = {}, hide = [] } = {}) {
  const missing = [];
  const requested = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    requested.push(name);
    let file = extra[name];
    if (!file && /^[A-Za-z0-9_.-]+$/.test(name) && !name.startsWith('.') && !hide.includes(name)) file = path.join(root, name);
    let body;
    try {
      body = fs.readFileSync(file);
    } catch (e) {
      missing.push(request.url);
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const headers = {
      'Content-Type': contentTypes[path.extname(name)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const sockets = new Set();
      server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
      });
      const close = () => {
        for (const socket of sockets) socket.destroy();
        server.close();
      };
      onCleanUp(close);
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, missing, requested, close });
    });
  });
}

// ---------------------------------------------------------------- WebSocket

// A WebSocket client (RFC 6455) for the one connection to the browser: text
// messages, masked as a client must mask them, fragments joined, pings
// answered.
function connectWebSocket(url) {
  return new Promise((resolve, reject) => {
    const key = crypto.randomBytes(16).toString('base64');
    const request = http.request(url.replace(/^ws:/, 'http:'), {
      headers: {
        Connection: 'Upgrade',
        Upgrade: 'websocket',
        'Sec-WebSocket-Key': key,
        'Sec-WebSocket-Version': '13',
      },
    });
    request.on('error', reject);
    request.on('response', (response) => reject(new Error(`no WebSocket upgrade: HTTP ${response.statusCode}`)));
    request.on('upgrade', (response, socket, head) => {
      const accept = crypto.createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
      if (response.headers['sec-websocket-accept'] !== accept) {
        socket.destroy();
        reject(new Error('bad WebSocket accept key'));
        return;
      }
      socket.setNoDelay(true);
      const ws = { onmessage: () => {}, onclose: () => {}, closed: false };
      let buffer = head && head.length ? Buffer.from(head) : Buffer.alloc(0);
      let pieces = [];
      const sendFrame = (opcode, payload) => {
        if (ws.closed) return;
        const mask = crypto.randomBytes(4);
        const n = payload.length;
        const header = n < 126 ? Buffer.alloc(2) : n < 65536 ? Buffer.alloc(4) : Buffer.alloc(10);
        header[0] = 0x80 | opcode;
        if (n < 126) {
          header[1] = 0x80 | n;
        } else if (n < 65536) {
          header[1] = 0x80 | 126;
          header.writeUInt16BE(n, 2);
        } else {
          header[1] = 0x80 | 127;
          header.writeBigUInt64BE(BigInt(n), 2);
        }
        const masked = Buffer.alloc(n);
        for (let i = 0; i < n; i++) masked[i] = payload[i] ^ mask[i & 3];
        socket.write(Buffer.concat([header, mask, masked]));
      };
      const parse = () => {
        for (;;) {
          if (buffer.length < 2) return;
          const fin = (buffer[0] & 0x80) !== 0;
          const opcode = buffer[0] & 0x0f;
          let length = buffer[1] & 0x7f;
          let at = 2;
          if (length === 126) {
            if (buffer.length < 4) return;
            length = buffer.readUInt16BE(2);
            at = 4;
          } else if (length === 127) {
            if (buffer.length < 10) return;
            length = Number(buffer.readBigUInt64BE(2));
            at = 10;
          }
          const masked = (buffer[1] & 0x80) !== 0;
          const maskAt = at;
          if (masked) at += 4;
          if (buffer.length < at + length) return;
          let payload = buffer.subarray(at, at + length);
          if (masked) {
            payload = Buffer.from(payload);
            for (let i = 0; i < length; i++) payload[i] ^= buffer[maskAt + (i & 3)];
          }
          buffer = buffer.subarray(at + length);
          if (opcode === 0x8) {
            sendFrame(0x8, Buffer.alloc(0));
            ws.closed = true;
            socket.end();
            return;
          }
          if (opcode === 0x9) {
            sendFrame(0xa, payload);
            continue;
          }
          if (opcode === 0xa) continue;
          pieces.push(Buffer.from(payload));
          if (fin) {
            const message = Buffer.concat(pieces).toString('utf8');
            pieces = [];
            ws.onmessage(message);
          }
        }
      };
      socket.on('data', (data) => {
        buffer = buffer.length ? Buffer.concat([buffer, data]) : data;
        parse();
      });
      socket.on('close', () => {
        ws.closed = true;
        ws.onclose();
      });
      socket.on('error', () => {});
      ws.send = (text) => sendFrame(0x1, Buffer.from(text, 'utf8'));
      ws.close = () => {
        sendFrame(0x8, Buffer.alloc(0));
        ws.closed = true;
        socket.destroy();
      };
      parse();
      resolve(ws);
    });
    request.end();
  });
}

// ---------------------------------------------------------------- DevTools

// The DevTools protocol over one WebSocket: commands answered by id, events
// to listeners by method (and session, for the flat sessions of pages).
function devTools(ws) {
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  ws.onmessage = (text) => {
    const message = JSON.parse(text);
    if (message.id !== undefined) {
      const waiting = pending.get(message.id);
      if (!waiting) return;
      pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of listeners.slice()) {
      if (listener.method === message.method && (!listener.session || listener.session === message.sessionId)) {
        listener.fn(message.params || {}, message.sessionId);
      }
    }
  };
  ws.onclose = () => {
    for (const waiting of pending.values()) waiting.reject(new Error(`${waiting.method}: connection closed`));
    pending.clear();
  };
  const send = (method, params = {}, sessionId) =>
    new Promise((resolve, reject) => {
      if (ws.closed) {
        reject(new Error(`${method}: connection closed`));
        return;
      }
      const id = nextId++;
      pending.set(id, { resolve, reject, method });
      const message = { id, method, params };
      if (sessionId) message.sessionId = sessionId;
      ws.send(JSON.stringify(message));
    });
  const on = (method, fn, session) => listeners.push({ method, fn, session });
  // A page's own session: send and on bound to it.
  const page = (sessionId) => ({
    sessionId,
    send: (method, params) => send(method, params, sessionId),
    on: (method, fn) => on(method, fn, sessionId),
  });
  return { send, on, page, close: () => ws.close() };
}

// ---------------------------------------------------------------- Chromium

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of names) {
      const file = path.join(dir || '.', name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        if (fs.statSync(file).isFile()) return file;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

// Gathers what a browser writes on stderr (stderr() returns all of it so far)
// and resolves `endpoint` with the first remote address `pattern` finds there;
// it rejects, quoting that text, when the browser ends first or stays silent
// for timeoutMs. `name` and `what` (the protocol) go into those messages.
function awaitListening(child, pattern, { name, what, timeoutMs }) {
  let text = '';
  const endpoint = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${name} gave no ${what} address in ${timeoutMs} ms:\n${text}`)), timeoutMs);
    child.stderr.on('data', (data) => {
      text += data.toString();
      const match = pattern.exec(text);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      reject(new Error(`${name} ended (${code === null ? signal : code}) before it listened:\n${text}`));
    });
  });
  return { endpoint, stderr: () => text };
}

// Starts headless Chromium with a profile of its own and connects to it.
// Resolves to { cdp, version, close() }; close() (also run at exit) ends
// the browser's whole process group and removes the profile.
async function launchChromium({ extraArgs = [], timeoutMs = 30000 } = {}) {
  const binary = findOnPath(['chromium', 'chromium-browser']);
  if (!binary) throw new Error('no chromium on PATH');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvantike-chromium-'));
  const args = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0',
    `--user-data-dir=${profile}`,
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-breakpad',
    // A fresh root may have no /dev/shm of its size: shared memory in /tmp.
    '--disable-dev-shm-usage',
    '--window-size=800,600',
    ...extraArgs,
    'about:blank',
  ];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.unshift('--no-sandbox');
  // A process group of its own: the browser's helper processes end with it.
  const child = childProcess.spawn(binary, args, { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  let exited = false;
  const exitedPromise = new Promise((resolve) => child.once('exit', () => { exited = true; resolve(); }));
  const killGroup = (signal) => {
    if (exited && signal !== 'SIGKILL') return;
    try {
      process.kill(-child.pid, signal);
    } catch (e) {
      // already gone
    }
  };
  const removeProfile = () => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  let closed = false;
  const emergency = () => {
    if (closed) return;
    closed = true;
    killGroup('SIGKILL');
    try {
      removeProfile();
    } catch (e) {
      // a helper may still be writing; the folder is a temporary one
    }
  };
  onCleanUp(emergency);

  const listening = awaitListening(child, /DevTools listening on (ws:\/\/\S+)/, { name: 'chromium', what: 'DevTools', timeoutMs });
  const stderr = listening.stderr;
  const endpoint = await listening.endpoint;
  const cdp = devTools(await connectWebSocket(endpoint));
  const version = await cdp.send('Browser.getVersion');
  const close = async () => {
    if (closed) return;
    try {
      await Promise.race([cdp.send('Browser.close'), sleep(2000)]);
    } catch (e) {
      // the connection may be gone already
    }
    await Promise.race([exitedPromise, sleep(3000)]);
    killGroup('SIGKILL');
    await Promise.race([exitedPromise, sleep(2000)]);
    closed = true;
    try {
      cdp.close();
    } catch (e) {
      // closed with the browser
    }
    removeProfile();
  };
  return { cdp, version, close, stderr };
}

// A new page (tab) of 800 x 600 CSS pixels at one device pixel each, with
// its own DevTools session; `record` collects console errors, uncaught
// exceptions and failed loads in page.errors.
async function openPage(browser, { record = true } = {}) {
  const { cdp } = browser;
  const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
  const page = cdp.page(sessionId);
  page.targetId = targetId;
  page.errors = [];
  if (record) {
    page.on('Runtime.consoleAPICalled', (event) => {
      if (event.type === 'error' || event.type === 'assert') {
        page.errors.push(`console.${event.type}: ${event.args.map((a) => a.value ?? a.description ?? a.type).join(' ')}`);
      }
    });
    page.on('Runtime.exceptionThrown', (event) => {
      const details = event.exceptionDetails || {};
      page.errors.push(`uncaught: ${(details.exception && details.exception.description) || details.text}`);
    });
    page.on('Log.entryAdded', (event) => {
      if (event.entry.level === 'error') page.errors.push(`log (${event.entry.source}): ${event.entry.text} ${event.entry.url || ''}`);
    });
    page.on('Inspector.targetCrashed', () => page.errors.push('the page crashed'));
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Inspector.enable');
  }
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 600, deviceScaleFactor: 1, mobile: false });
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await page.send('Page.bringToFront');
  return page;
}

// Goes to `url` and waits for its load event.
async function navigate(page, url, timeoutMs = 30000) {
  const loaded = new Promise((resolve) => page.on('Page.loadEventFired', resolve));
  const result = await page.send('Page.navigate', { url });
  if (result.errorText) throw new Error(`${url}: ${result.errorText}`);
  await Promise.race([loaded, sleep(timeoutMs).then(() => { throw new Error(`${url} did not load`); })]);
}

// The value of a page expression (awaited when it is a promise).
async function evaluate(page, expression) {
  if (page.evaluate) return page.evaluate(expression);
  const result = await page.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (result.exceptionDetails) {
    throw new Error(`page: ${expression}: ${(result.exceptionDetails.exception || {}).description || result.exceptionDetails.text}`);
  }
  return result.result.value;
}

// ---------------------------------------------------------------- pictures

// An 8-bit PNG (grey, RGB, palette, grey+alpha, RGBA; not interlaced) as
// { width, height, rgb } with three bytes a pixel.
function readPng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8;
  let width = 0, height = 0, colourType = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colourType];
  if (!channels) throw new Error(`PNG colour type ${colourType}`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up ? up[i] : 0;
      const c = up && i >= channels ? up[i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = value & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let k = 0; k < width * height; k++) {
    const s = k * channels;
    if (colourType === 3) {
      palette.copy(rgb, k * 3, rows[s] * 3, rows[s] * 3 + 3);
    } else if (channels < 3) {
      rgb[k * 3] = rgb[k * 3 + 1] = rgb[k * 3 + 2] = rows[s];
    } else {
      rows.copy(rgb, k * 3, s, s + 3);
    }
  }
  return { width, height, rgb };
}

// What the page shows now, as the compositor draws it.
async function screenshot(page) {
  const data = page.capturePng
    ? await page.capturePng()
    : (await page.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: false })).data;
  const image = readPng(Buffer.from(data, 'base64'));
  image.png = data;
  return image;
}

function pixel(image, x, y) {
  const at = (y * image.width + x) * 3;
  return [image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]];
}

// Pixels of the rectangle for which test([r, g, b]) holds.
function countPixels(image, x, y, w, h, test) {
  let count = 0;
  for (let j = y; j < y + h && j < image.height; j++) {
    for (let i = x; i < x + w && i < image.width; i++) if (test(pixel(image, i, j))) count++;
  }
  return count;
}

const colourDistance = (a, b) => Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]));
const fromUnit = (r, g, b) => [r, g, b].map((v) => Math.round(v * 255));

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const n = sorted.length;
  if (n === 0) return NaN;
  return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

module.exports = {
  onCleanUp,
  connectWebSocket,
  findOnPath,
  deadline,
  sleep,
  serve,
  awaitListening,
  launchChromium,
  openPage,
  navigate,
  evaluate,
  readPng,
  screenshot,
  pixel,
  countPixels,
  colourDistance,
  fromUnit,
  median,
};
