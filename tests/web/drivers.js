'use strict';
// The browser test's one interface over both browsers, so that the same
// checks run in each:
//   const browser = await launch('chromium' | 'firefox-esr', { webgl })
//   browser.name, browser.version, await browser.close()
//   const page = await browser.openPage()
//   page.errors                     console errors and uncaught exceptions
//   page.logsCancelledRejections    whether page.errors holds rejections the page cancelled
//   await page.addInitScript(text)  run before the page's own scripts, on every load
//   await page.load(url)            navigate and wait for the load event
//   await page.setViewport(w, h)    the window's inner size, CSS pixels at one device pixel
//   await page.key('down' | 'up', name)        a name of `keys` below
//   await page.mouse('move' | 'down' | 'up', x, y)  the left button, viewport CSS pixels
//   dt.evaluate(page, expression) and dt.screenshot(page) take a page of either.
// Chromium runs headless through the DevTools protocol (devtools.js),
// Firefox on an X server of its own through WebDriver BiDi (firefox.js).
const dt = require('./devtools');
const { launchFirefox } = require('./firefox');

// Per key: the DevTools protocol's fields, and WebDriver's key value.
const keys = {
  Return: { cdp: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' }, value: '\uE007' },
  space: { cdp: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' }, value: ' ' },
  Escape: { cdp: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 }, value: '\uE00C' },
  Left: { cdp: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 }, value: '\uE012' },
  Up: { cdp: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 }, value: '\uE013' },
  Right: { cdp: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 }, value: '\uE014' },
  Down: { cdp: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 }, value: '\uE015' },
};

async function launchChromiumDriver({ webgl = true } = {}) {
  const browser = await dt.launchChromium({ extraArgs: webgl ? [] : ['--disable-webgl'] });
  return {
    name: 'chromium',
    version: browser.version.product,
    close: browser.close,
    openPage: async () => {
      const page = await dt.openPage(browser);
      page.addInitScript = (source) => page.send('Page.addScriptToEvaluateOnNewDocument', { source });
      page.load = (url) => dt.navigate(page, url);
      page.setViewport = (width, height) =>
        page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
      page.key = (type, name) => {
        const fields = keys[name].cdp;
        if (type === 'up') return page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...fields, text: undefined });
        return page.send('Input.dispatchKeyEvent', { type: fields.text ? 'keyDown' : 'rawKeyDown', ...fields });
      };
      page.mouse = (type, x, y) => {
        if (type === 'move') return page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
        const down = type === 'down';
        return page.send('Input.dispatchMouseEvent',
                         { type: down ? 'mousePressed' : 'mouseReleased', x, y, button: 'left', buttons: down ? 1 : 0, clickCount: 1 });
      };
      return page;
    },
  };
}

async function launchFirefoxDriver({ webgl = true } = {}) {
  const browser = await launchFirefox({ webgl });
  const { bidi, context } = browser;
  return {
    name: 'firefox-esr',
    version: browser.version,
    close: browser.close,
    openPage: async () => {
      // Firefox's log.entryAdded reports a rejected promise even when the
      // page cancelled its unhandledrejection event.
      const page = { errors: [], logsCancelledRejections: true };
      bidi.on('log.entryAdded', (entry) => {
        if (entry.level !== 'error') return;
        page.errors.push(entry.type === 'javascript' ? `uncaught: ${entry.text}` : `console.error: ${entry.text}`);
      });
      await bidi.send('session.subscribe', { events: ['log.entryAdded'] });
      const act = (source) => bidi.send('input.performActions', { context, actions: [source] });
      page.addInitScript = (source) => bidi.send('script.addPreloadScript', { functionDeclaration: `() => {\n${source}\n}` });
      page.load = (url) => bidi.send('browsingContext.navigate', { context, url, wait: 'complete' });
      page.setViewport = (width, height) =>
        bidi.send('browsingContext.setViewport', { context, viewport: { width, height }, devicePixelRatio: 1 });
      page.key = (type, name) =>
        act({ type: 'key', id: 'keyboard', actions: [{ type: type === 'up' ? 'keyUp' : 'keyDown', value: keys[name].value }] });
      page.mouse = (type, x, y) => {
        const move = { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' };
        const steps = type === 'move' ? [move] : [move, { type: type === 'down' ? 'pointerDown' : 'pointerUp', button: 0 }];
        return act({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps });
      };
      // The value travels as JSON text, as the DevTools protocol's
      // returnByValue gives it.
      page.evaluate = async (expression) => {
        const wrapped = `(async () => { const value = await (${expression}); return value === undefined ? undefined : JSON.stringify(value); })()`;
        const result = await bidi.send('script.evaluate',
                                       { expression: wrapped, target: { context }, awaitPromise: true, resultOwnership: 'none' });
        if (result.type === 'exception') throw new Error(`page: ${expression}: ${result.exceptionDetails.text}`);
        return result.result.type === 'string' ? JSON.parse(result.result.value) : undefined;
      };
      page.capturePng = async () => (await bidi.send('browsingContext.captureScreenshot', { context })).data;
      return page;
    },
  };
}

const launchers = { chromium: launchChromiumDriver, 'firefox-esr': launchFirefoxDriver };

function launch(name, options) {
  if (!launchers[name]) throw new Error(`no driver for ${name} (there are: ${Object.keys(launchers).join(', ')})`);
  return launchers[name](options);
}

module.exports = { launch, browsers: Object.keys(launchers), keys };
