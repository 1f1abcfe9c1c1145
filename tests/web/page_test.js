// The browser page in real headless Chromium (or Firefox ESR), loaded from
// disk and from a static server: the runs of the program walked key by key,
// each screen compared row by row with the native build's screen for the
// same keys (tests/web/native_screens).
//   node tests/web/page_test.js PAGE NATIVE_SCREENS
// Prints one line a test, "PASS name" or "FAIL name: why"; exits non-zero
// when any failed.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../../web/node_modules/puppeteer-core'));
const { launch, rowsOf, KIND } = require('./browser');

const [pagePath, nativeTool] = process.argv.slice(2);
const STEP_MS = 15000;  // a frame that takes this long is not coming
const BAND_ROW = 12;    // the scrolling band of the opening and closing screens

// A step: keys as a person types them, and where its screen is taken (see
// native_screens). `band` steps are compared without the scrolling band.
const S = (mode, keys, extra = {}) => ({ mode, keys, ...extra });
// `status`: what the Linux build exits with after that ending.
const RUNS = [
  {
    name: 'walk',
    status: 0,
    steps: [
      S('wait', '', { band: true, blink: true }),
      S('idle', 'x'),
      // Cutting: clearance, then a key in the result wait that the menus take.
      S('idle', '1'), S('idle', '1'), S('idle', '1'), S('idle', '36\r'), S('wait', '2\r'),
      S('idle', '3'), S('idle', '4'),
      S('idle', '2'), S('idle', '1'), S('wait', '10\r20\r30\r0\r0\r60\r2\r40\r'), S('idle', '2'),
      S('idle', '3'), S('idle', '1'), S('wait', '100\r50\r'),
      // Shift alone ends the result wait; the drawing menu comes back.
      // (The wait lasts 10 s: a menu seen well before shows that Shift ended it.)
      S('shift', '', { within: 5000 }), S('idle', '7'),
      S('idle', '4'), S('idle', '1'), S('wait', '1\r20\r10\r40\r'), S('idle', '2'),
      S('idle', '5'), S('idle', '1'), S('wait', '10\r.5\r2\r'), S('idle', '5'),
      S('wait', '6', { band: true }),
      S('end', 'x'),
    ],
  },
  {
    name: 'errors',
    status: 1,
    steps: [
      S('wait', '', { band: true }),
      S('idle', 'x'),
      S('idle', '2'), S('idle', '1', { beep: true }),
      // Text that is no number: "Redo from start", and the same prompt again.
      S('idle', 'abc\r'),
      // Backspace, and Esc alone (resolved once no more bytes follow it).
      S('idle', '123\x08'), S('idle', '\x1b'),
      // Values whose product overflows: the run-time error report.
      S('idle', '1e20\r0\r0\r0\r0\r0\r1e20\r1\r'),
      S('end', 'x'),
    ],
  },
  {
    name: 'break',
    status: 130,
    steps: [
      S('wait', '', { band: true }),
      S('idle', 'x'),
      S('idle', '1'), S('idle', '1'), S('idle', '1'), S('idle', '12'),
      S('idle', '\x03'),
      S('end', 'x'),
    ],
  },
];

const escape = (k) => k.replace(/\\/g, '\\\\').replace(/\r/g, '\\r')
  .replace(/[\x00-\x1f]/g, (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));

function nativeScreens(run) {
  const input = run.steps.map((s) => s.mode + '\t' + escape(s.keys)).join('\n') + '\n';
  const r = spawnSync(nativeTool, [], { input, encoding: 'utf8' });
  if (r.status !== 0) throw new Error('native screens: ' + r.stderr);
  return JSON.parse(r.stdout);
}

// The date and the time differ between the runs; the band moves.
function masked(rows, step) {
  return rows.map((r, i) => (step.band && i + 1 === BAND_ROW) ? '<band>' :
    r.replace(/\d\d-\d\d-\d{4}/g, 'MM-DD-YYYY').replace(/\d\d:\d\d:\d\d/g, 'HH:MM:SS'));
}

async function typeKeys(page, step) {
  if (step.mode === 'shift') {
    await page.keyboard.down('Shift');
    await page.keyboard.up('Shift');
  }
  for (const c of step.keys) {
    if (c === '\r') await page.keyboard.press('Enter');
    else if (c === '\x08') await page.keyboard.press('Backspace');
    else if (c === '\x1b') await page.keyboard.press('Escape');
    else if (c === '\x03') {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyC');
      await page.keyboard.up('Control');
    } else await page.keyboard.type(c);
  }
}

// Waits until the emulator shows `want`; the last rows seen otherwise.
async function waitScreen(page, want, step) {
  const until = Date.now() + STEP_MS;
  let seen;
  do {
    // The screen, once the program waits as it did natively at this step.
    const waiting = await page.evaluate(() => window.kalip.stats.waiting);
    seen = masked(await rowsOf(page), step);
    const settled = step.mode === 'wait' ? waiting !== '' : step.mode === 'end' || waiting === 'key';
    if (settled && JSON.stringify(seen) === JSON.stringify(want)) return null;
    await new Promise((resolve) => setTimeout(resolve, 20));
  } while (Date.now() < until);
  return seen;
}

function diff(want, seen) {
  const out = [];
  for (let i = 0; i < want.length; i++) {
    if (want[i] !== seen[i]) out.push(`row ${i + 1}\n  native: |${want[i]}|\n  page:   |${seen[i]}|`);
  }
  return out.join('\n');
}

// A phone: the screen scaled to its width in proportion, and a row of keys
// under it that type into the program.
async function phone(browser) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'pointer', value: 'coarse' }] });
    await page.goto('file://' + path.resolve(pagePath));
    await page.waitForFunction(() => window.kalip && window.kalip.stats.waiting !== '', { timeout: STEP_MS });
    const shape = await page.evaluate(() => {
      const pad = document.getElementById('pad');
      const screen = document.querySelector('#term .xterm-screen').getBoundingClientRect();
      return { pad: getComputedStyle(pad).display, padTop: pad.getBoundingClientRect().top,
               w: screen.width, h: screen.height, right: screen.right, bottom: screen.bottom,
               natural: document.querySelector('#term .xterm-screen').clientWidth /
                        document.querySelector('#term .xterm-screen').clientHeight };
    });
    if (shape.pad === 'none') return 'no on-screen keys on a phone';
    if (shape.right > 390.5 || shape.bottom > shape.padTop + 0.5) return 'the screen does not fit: ' + JSON.stringify(shape);
    if (Math.abs(shape.w / shape.h - shape.natural) > 0.01) return 'the proportions changed: ' + JSON.stringify(shape);
    const tap = async (label) => {
      const buttons = await page.$$('#pad button');
      for (const b of buttons) {
        if (await b.evaluate((e) => e.textContent) === label) return b.tap();
      }
      throw new Error('no key ' + label);
    };
    await tap('Enter');
    await page.waitForFunction(() => window.kalip.stats.waiting === 'key', { timeout: STEP_MS });
    await tap('5');
    await page.waitForFunction(() => window.kalip.term.buffer.active.getLine(4).translateToString()
      .includes('YUVARLAMA KALIPLARI'), { timeout: STEP_MS }).catch(() => { throw new Error('key 5 did not choose the curling menu'); });
    return null;
  } catch (e) {
    return e.message;
  } finally {
    await page.close();
  }
}

async function main() {
  const results = [];
  const record = (name, error) => {
    results.push(!error);
    const full = KIND === 'chromium' ? name : `${name}.${KIND}`;
    console.log(error ? `FAIL ${full}: ${error}` : `PASS ${full}`);
  };
  const browser = await launch(puppeteer);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    // No network: any request leaving the file is a fault.
    let url = 'file://' + path.resolve(pagePath);
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (r.url() === url || r.url().startsWith('data:')) r.continue();
      else { errors.push('network request: ' + r.url()); r.abort(); }
    });
    await page.setViewport({ width: 1024, height: 700 });
    const load = async () => {
      await page.goto(url);
      await page.waitForFunction(() => window.kalip && window.kalip.stats.frames > 0, { timeout: STEP_MS });
    };
    await load();

    // From disk every run; then the first again from a plain static server.
    const server = http.createServer((req, res) => {
      if (req.url !== '/kalip.html') { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end(fs.readFileSync(pagePath));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const served = { ...RUNS[0], name: 'served', url: `http://127.0.0.1:${server.address().port}/kalip.html` };

    let fresh = true;
    for (const run of [...RUNS, served]) {
      if (run.url) {
        url = run.url;
        await load();
        fresh = true;
      }
      let error = null;
      try {
        const want = nativeScreens(run);
        // After a run that ended, a key starts the next; after a failed
        // one, the page is loaded again.
        if (!fresh) await page.keyboard.type('x');
        fresh = false;
        for (const [i, step] of run.steps.entries()) {
          const beeps = await page.evaluate(() => window.kalip.stats.beeps || 0);
          const typedAt = Date.now();
          await typeKeys(page, step);
          const seen = await waitScreen(page, masked(want[i], step), step);
          if (seen) throw new Error(`step ${i + 1} (${step.mode} "${escape(step.keys)}"):\n` +
                                    diff(masked(want[i], step), seen));
          if (step.within && Date.now() - typedAt > step.within) {
            throw new Error(`step ${i + 1}: the screen came ${Date.now() - typedAt} ms after the key`);
          }
          if (step.blink) {
            // The blinking dots of the notice: blinking in the emulator's
            // cells, and covered and uncovered by the page.
            const blink = await page.evaluate(() => [...document.querySelectorAll('#blink div')]
              .map((d) => getComputedStyle(d).animationName));
            if (blink.length < 1 || blink.some((a) => a !== 'kalip-blink')) {
              throw new Error('no blinking cells on the opening screen: ' + JSON.stringify(blink));
            }
          }
          if (step.beep) {
            await page.keyboard.press('ArrowUp');  // a key the line input refuses
            await page.waitForFunction((b) => (window.kalip.stats.beeps || 0) > b, { timeout: STEP_MS }, beeps)
              .catch(() => { throw new Error('no beep for a refused key'); });
          }
          const [ended, status] = await page.evaluate(() => [window.kalip.stats.ended, window.kalip.stats.status]);
          if (step.mode === 'end') {
            await page.waitForFunction(() => window.kalip.stats.ended &&
              getComputedStyle(document.getElementById('ended')).visibility === 'visible', { timeout: STEP_MS })
              .catch(() => { throw new Error('the page does not say that the program has ended'); });
            // How the run ended, as the terminal build's exit status; the
            // cursor shown again, as a terminal is given back.
            const end = await page.evaluate(() => ({ status: window.kalip.stats.status,
                                                     hidden: window.kalip.term._core.coreService.isCursorHidden }));
            if (end.status !== run.status) throw new Error(`the exit status is ${end.status}, not ${run.status}`);
            if (end.hidden !== false) throw new Error('the cursor is still hidden after the end');
          } else if (ended) {
            throw new Error(`step ${i + 1}: the program ended early`);
          } else if (status !== null) {
            throw new Error(`step ${i + 1}: an exit status (${status}) while the program runs`);
          }
        }
      } catch (e) {
        error = e.message;
        await load();
        fresh = true;
      }
      record(`page.${run.name}`, error);
    }
    server.close();
    record('page.no_errors_no_network', errors.length ? errors.join('; ') : null);
    // Touch and pointer emulation go through the DevTools protocol only.
    if (KIND === 'chromium') record('page.phone', await phone(browser));
  } finally {
    await browser.close();
  }
  process.exit(results.every(Boolean) ? 0 : 1);
}

main().catch((e) => { console.log('FAIL page: ' + e.stack); process.exit(1); });
