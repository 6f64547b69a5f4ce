'use strict';
// Debian's Firefox ESR for the browser test: on an Xvfb of its own (headless
// Firefox has no WebGL; on an X server it draws WebGL on llvmpipe), with a
// fresh profile, driven over its built-in WebDriver BiDi (a WebSocket at
// --remote-debugging-port). launchFirefox() resolves to { bidi, version,
// context, close() }; close() (also run at exit) ends Firefox and the X
// server and removes the profile.
const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const dt = require('./devtools');

// WebDriver BiDi over one WebSocket: commands answered by id, events to
// listeners by method.
function bidiClient(ws) {
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  ws.onmessage = (text) => {
    const message = JSON.parse(text);
    if (message.type === 'event') {
      for (const listener of listeners.slice()) if (listener.method === message.method) listener.fn(message.params || {});
      return;
    }
    const waiting = pending.get(message.id);
    if (!waiting) return;
    pending.delete(message.id);
    if (message.type === 'error') waiting.reject(new Error(`${waiting.method}: ${message.error}: ${message.message}`));
    else waiting.resolve(message.result);
  };
  ws.onclose = () => {
    for (const waiting of pending.values()) waiting.reject(new Error(`${waiting.method}: connection closed`));
    pending.clear();
  };
  const send = (method, params = {}) =>
    new Promise((resolve, reject) => {
      if (ws.closed) {
        reject(new Error(`${method}: connection closed`));
        return;
      }
      const id = nextId++;
      pending.set(id, { resolve, reject, method });
      ws.send(JSON.stringify({ id, method, params }));
    });
  const on = (method, fn) => listeners.push({ method, fn });
  return { send, on, close: () => ws.close() };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A process group of its own, ended with SIGKILL by kill(); `exited`
// resolves when it is gone.
function spawnGroup(binary, args, options) {
  const child = childProcess.spawn(binary, args, { detached: true, ...options });
  let gone = false;
  child.exited = new Promise((resolve) => child.once('exit', () => { gone = true; resolve(); }));
  child.kill = () => {
    if (gone) return;
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch (e) {
      // already gone
    }
  };
  return child;
}

// Xvfb on the lowest free display; resolves to { display, close() }.
async function startXvfb() {
  const binary = dt.findOnPath(['Xvfb']);
  if (!binary) throw new Error('no Xvfb on PATH (package xvfb)');
  const xvfb = spawnGroup(binary, ['-displayfd', '1', '-screen', '0', '1920x1400x24', '-nolisten', 'tcp'],
                          { stdio: ['ignore', 'pipe', 'ignore'] });
  dt.onCleanUp(xvfb.kill);
  const display = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('Xvfb gave no display in 10 s')), 10000);
    xvfb.stdout.on('data', (data) => {
      out += data.toString();
      if (/\n/.test(out)) {
        clearTimeout(timer);
        resolve(`:${out.trim()}`);
      }
    });
    xvfb.once('exit', () => reject(new Error('Xvfb ended before it gave a display')));
  });
  return { display, close: async () => { xvfb.kill(); await Promise.race([xvfb.exited, dt.sleep(2000)]); } };
}

// The profile's settings: a quiet browser that fetches nothing of its own,
// shows no first-run pages, and keeps its tabs' timers running in the
// background; `webgl: false` turns WebGL off as a player can.
function userPrefs({ webgl }) {
  const prefs = {
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.page': 0,
    'browser.startup.homepage_override.mstone': 'ignore',
    'startup.homepage_welcome_url': 'about:blank',
    'browser.aboutwelcome.enabled': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.reportingpolicy.firstRun': false,
    'app.update.auto': false,
    'app.update.enabled': false,
    'extensions.update.enabled': false,
    'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'browser.newtabpage.enabled': false,
    'dom.min_background_timeout_value': 4,
    'webgl.disabled': !webgl,
  };
  return Object.entries(prefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join('');
}

async function launchFirefox({ webgl = true, width = 1280, height = 1024, timeoutMs = 60000 } = {}) {
  const binary = dt.findOnPath(['firefox-esr', 'firefox']);
  if (!binary) throw new Error('no firefox-esr on PATH');
  const x = await startXvfb();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvantike-firefox-'));
  fs.writeFileSync(path.join(profile, 'user.js'), userPrefs({ webgl }));
  const port = await freePort();
  const env = { ...process.env, DISPLAY: x.display, MOZ_CRASHREPORTER_DISABLE: '1' };
  delete env.MOZ_HEADLESS;
  const child = spawnGroup(binary, ['--remote-debugging-port', String(port), '--profile', profile, '--no-remote',
                                    '--new-instance', '--width', String(width), '--height', String(height), 'about:blank'],
                           { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let closed = false;
  const removeProfile = () => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  dt.onCleanUp(() => {
    if (closed) return;
    closed = true;
    child.kill();
    x.close();
    try {
      removeProfile();
    } catch (e) {
      // a temporary folder
    }
  });
  const listening = dt.awaitListening(child, /WebDriver BiDi listening on (ws:\/\/\S+)/,
                                      { name: 'firefox', what: 'BiDi', timeoutMs });
  const stderr = listening.stderr;
  const endpoint = await listening.endpoint;
  const bidi = bidiClient(await dt.connectWebSocket(`${endpoint.replace(/\/$/, '')}/session`));
  const session = await bidi.send('session.new', { capabilities: {} });
  const version = `Firefox/${session.capabilities.browserVersion}`;
  const { contexts } = await bidi.send('browsingContext.getTree', {});
  const close = async () => {
    if (closed) return;
    try {
      await Promise.race([bidi.send('browser.close', {}), dt.sleep(3000)]);
    } catch (e) {
      // the connection may be gone already
    }
    await Promise.race([child.exited, dt.sleep(5000)]);
    child.kill();
    await Promise.race([child.exited, dt.sleep(2000)]);
    closed = true;
    try {
      bidi.close();
    } catch (e) {
      // closed with the browser
    }
    await x.close();
    removeProfile();
  };
  return { bidi, version, context: contexts[0].context, close, stderr };
}

module.exports = { launchFirefox };
