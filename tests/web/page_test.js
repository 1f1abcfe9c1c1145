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

// The native build's record of the calculations of a run: { text, csv }.
function nativeRecord(run) {
  const input = run.steps.map((s) => s.mode + '\t' + escape(s.keys)).join('\n') + '\n';
  const r = spawnSync(nativeTool, ['--record'], { input, encoding: 'utf8' });
  if (r.status !== 0) throw new Error('native record: ' + r.stderr);
  return JSON.parse(r.stdout);
}
// A record's times differ between the runs.
const maskedRecord = ({ text, csv }) => ({
  text: text.replace(/^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d · /gm, 'TIME · '),
  csv: csv.replace(/^[^;\r\n]*;/gm, 'TIME;'),
});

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

// The panels beside the screen: the record of the calculations and the
// material values. Each check a name and its fault, or null.
async function panels(browser, url) {
  const checks = [];
  const check = (name, error) => checks.push([name, error || null]);
  const page = await browser.newPage();
  const os = require('os');
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kalip-downloads-'));
  let completed = 0;
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  try {
    await page.setViewport({ width: 1280, height: 720 });
    if (KIND === 'chromium') {
      await page.browserContext().overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write']);
      const cdp = await page.createCDPSession();
      // The file is there under its name before it is written: the event
      // tells when it is complete.
      cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') completed++; });
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    }
    const load = async () => {
      await page.goto(url);
      await page.waitForFunction(() => window.kalip && window.kalip.stats.waiting !== '', { timeout: STEP_MS });
    };
    await load();
    await page.evaluate(() => localStorage.removeItem('kalip.record'));
    await load();
    const rows = () => rowsOf(page);
    const waitRow = (text) => page.waitForFunction((t) => {
      const b = window.kalip.term.buffer.active;
      for (let y = 0; y < 25; y++) if (b.getLine(b.viewportY + y).translateToString().includes(t)) return true;
      return false;
    }, { timeout: STEP_MS }, text).catch(() => { throw new Error('the screen never shows ' + text); });
    const settle = () => page.waitForFunction(() => window.kalip.stats.waiting !== '', { timeout: STEP_MS });
    const keys = async (k) => { await typeKeys(page, { mode: 'idle', keys: k }); await settle(); };
    const shift = () => typeKeys(page, { mode: 'shift', keys: '' });
    const recordText = () => page.evaluate(() => document.getElementById('record-text').textContent);
    const focused = () => page.evaluate(() => document.activeElement &&
      document.activeElement.classList.contains('xterm-helper-textarea'));
    const click = async (selector) => {
      await page.click(selector);
      if (!(await focused())) throw new Error('a click on ' + selector + ' took the keyboard from the screen');
    };

    // Two calculations of cutting clearance (up to 3 mm, over 3 mm).
    await page.keyboard.type('x');
    await waitRow('KALIP  HESAPLARI');
    for (const k of '111') await keys(k);
    await keys('36\r2\r');
    await waitRow('DEVAM');
    await shift();
    await waitRow("3mm'den Büyük");
    await keys('2');
    await keys('42\r5\r');
    await waitRow('DEVAM');

    await click('#show-record');
    const visible = await page.evaluate(() => getComputedStyle(document.getElementById('record-panel')).display);
    const text = await recordText();
    const first = text.indexOf("KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)");
    const second = text.indexOf("KESME BOŞLUĞU (3mm'den Büyük Saçlar için)");
    const headings = text.split('\n').filter((l) => /^kalip \d+\.\d+\.\d+ · /.test(l)).length;
    check('page.record_panel',
      visible === 'none' ? 'the record panel does not open' :
      first < 0 || second < 0 ? 'the panel lacks a calculation:\n' + text :
      first > second ? 'the newest calculation is not last:\n' + text :
      headings !== 1 ? `${headings} headings for one session:\n` + text :
      !/KESME MUKAVEMETİ \(KG\/MM²\) +36 {2}kg\/mm²/.test(text) ? 'an input without its value and unit:\n' + text :
      !/= Kesme Boşluğu +\.06 {2}mm/.test(text) ? 'a result without its value and unit:\n' + text :
      (await page.$eval('#show-record', (b) => b.textContent)) !== 'Kayıt (2)' ? 'the button does not count 2' : null);

    // The screen kept the keyboard: a key typed now ends the result wait.
    await page.keyboard.type('9');
    const kept = await waitRow('S E Ç İ M').then(() => null, (e) => e.message);
    check('page.record_keeps_keys', kept);

    // Copy, and the two downloads.
    await click('#record-panel [data-do="copy"]');
    const note = await page.$eval('#record-note', (e) => e.textContent);
    let copied = note === 'Kayıt panoya kopyalandı.' ? null : 'the copy failed: ' + note;
    if (!copied && KIND === 'chromium') {
      const clip = await page.evaluate(() => navigator.clipboard.readText());
      if (clip !== text) copied = 'the clipboard holds:\n' + clip;
    }
    check('page.record_copy', copied);
    if (KIND === 'chromium') {
      const saved = async (ext) => {
        const until = Date.now() + STEP_MS;
        const before = completed;
        for (;;) {
          const f = fs.readdirSync(downloads).find((n) => n.endsWith(ext));
          if (f && completed > before) return fs.readFileSync(path.join(downloads, f));
          if (Date.now() > until) throw new Error('no ' + ext + ' file downloaded');
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
      };
      let error = null;
      try {
        const txtSaved = saved('.txt');
        await click('#record-panel [data-do="text"]');
        const txt = (await txtSaved).toString('utf8');
        if (txt !== text) error = `the text file differs from the panel (${txt.length}/${text.length}):\n` + txt;
        const csvSaved = saved('.csv');
        await click('#record-panel [data-do="csv"]');
        const csv = await csvSaved;
        const lines = csv.toString('utf8').split('\r\n');
        const inputs = lines.filter((l) => l.split(';')[3] === 'Girdi');
        const results = lines.filter((l) => l.split(';')[3] === 'Sonuç');
        if (csv[0] !== 0xef || csv[1] !== 0xbb || csv[2] !== 0xbf) error = 'the CSV has no byte order mark: ' + csv.subarray(0, 12).toString('hex');
        else if (!lines[0].startsWith('\ufeffZaman;')) error = 'the CSV does not begin with its columns: ' + lines[0];
        else if (inputs.length !== 4 || results.length !== 2) error = 'the CSV rows:\n' + lines.join('\n');
        else if (!results.some((l) => l.includes(';,06;'))) error = 'no result ,06 in the CSV:\n' + lines.join('\n');
        else if (lines[lines.length - 1] !== '') error = 'the CSV does not end with a line end';
      } catch (e) {
        error = e.message;
      }
      check('page.record_download', error);
    }

    // Printed: the record alone (media emulation goes through the DevTools
    // protocol only).
    if (KIND === 'chromium') {
      await page.emulateMediaType('print');
      const printed = await page.evaluate(() => ({
        print: getComputedStyle(document.getElementById('print')).display,
        text: document.getElementById('print').textContent,
        others: [...document.body.children].filter((e) => e.id !== 'print' &&
          getComputedStyle(e).display !== 'none').map((e) => e.id || e.tagName),
      }));
      await page.emulateMediaType(null);
      check('page.record_print',
        printed.print === 'none' ? 'the record is not printed' :
        printed.others.length ? 'printed besides the record: ' + printed.others.join(', ') :
        printed.text !== text ? 'the printed text differs:\n' + printed.text : null);
    }

    // After a reload: the same record; a new calculation comes last, under
    // a heading of its own session.
    await load();
    const reloaded = await recordText();
    await page.keyboard.type('x');
    await waitRow('KALIP  HESAPLARI');
    for (const k of '111') await keys(k);
    await keys('30\r1\r');
    await waitRow('DEVAM');
    const after = await recordText();
    const sessions = after.split('\n').filter((l) => /^kalip \d+\.\d+\.\d+ · /.test(l)).length;
    check('page.record_after_reload',
      reloaded !== text ? 'the record after a reload:\n' + reloaded :
      !after.startsWith(text) ? 'the old record changed:\n' + after :
      sessions !== 2 || !/KESME MUKAVEMETİ \(KG\/MM²\) +30 /.test(after.slice(text.length)) ?
        'the new session is not last:\n' + after : null);

    // Clear: one click asks, the second clears the panel and the storage.
    await click('#show-record');
    await click('#record-panel [data-do="clear"]');
    const asked = await recordText();
    await click('#record-panel [data-do="clear"]');
    const cleared = await page.evaluate(() => [document.getElementById('record-text').textContent,
                                               localStorage.getItem('kalip.record')]);
    check('page.record_clear',
      asked !== after ? 'one click cleared the record' :
      cleared[0] !== '' || JSON.parse(cleared[1]).entries.length !== 0 ? 'the record is still there' : null);

    // Material values: a click types one at a prompt only.
    await shift();
    await waitRow("3mm'den Büyük");
    await click('#show-materials');
    const valueButton = async (name, column) => {
      const handles = await page.$$('#materials tbody tr');
      for (const tr of handles) {
        if (await tr.evaluate((e) => e.cells[0].textContent) === name) {
          return tr.$(`td:nth-child(${column}) button`);
        }
      }
      throw new Error('no material ' + name);
    };
    let error = null;
    try {
      const menuRows = await rows();
      const dc01Shear = await valueButton('DC01', 5);
      const value = await dc01Shear.evaluate((b) => b.textContent);
      await dc01Shear.click();
      await new Promise((resolve) => setTimeout(resolve, 300));
      const input = await page.evaluate(() => window.kalip.stats.prompt);
      if (JSON.stringify(await rows()) !== JSON.stringify(menuRows)) error = 'a click at a menu changed the screen';
      else if (input) error = 'a menu is taken for a prompt';
      else if (!(await focused())) error = 'a click on a value took the keyboard';
      else {
        await keys('1');
        await waitRow('KESME MUKAVEMETİ');
        if (!(await page.evaluate(() => window.kalip.stats.prompt))) throw new Error('a prompt is not known as one');
        await dc01Shear.click();
        await waitRow('(KG/MM²) :' + value);
        // The typed value is the program's: Enter takes it.
        await keys('\r');
        await (await valueButton('CuZn37 R350', 3)).click();
        await waitRow('SAÇ KALINLIĞI             :40.3');
        await keys('\r');
        await waitRow('DEVAM');
        const wait = await rows();
        await (await valueButton('DC01', 3)).click();
        await new Promise((resolve) => setTimeout(resolve, 300));
        if (JSON.stringify(await rows()) !== JSON.stringify(wait)) error = 'a click in a result wait changed the screen';
        else if (!/KESME MUKAVEMETİ \(KG\/MM²\) +27\.7 {2}kg\/mm²\n +SAÇ KALINLIĞI +40\.3 {2}mm/.test(await recordText())) {
          error = 'the value typed is not what the record shows:\n' + await recordText();
        }
      }
    } catch (e) {
      error = e.message;
    }
    check('page.material_click', error);
    check('page.panels_no_errors', errors.length ? errors.join('; ') : null);
  } catch (e) {
    check('page.panels', e.message);
  } finally {
    await page.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
  return checks;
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
      if (run.name === 'walk') {
        // One calculation of every family: the page's record as the native
        // build's, in text and CSV.
        let recordError = null;
        try {
          const want = maskedRecord(nativeRecord(run));
          const seen = maskedRecord(await page.evaluate(() => {
            const blocks = JSON.parse(localStorage.getItem('kalip.record')).entries.filter((e) => e.kind === 'block');
            return { text: blocks.map((e) => e.text).join(''), csv: blocks.map((e) => e.csv).join('') };
          }));
          if (seen.text !== want.text) recordError = 'the text:\n' + seen.text + '\nnative:\n' + want.text;
          else if (seen.csv !== want.csv) recordError = 'the CSV:\n' + seen.csv + '\nnative:\n' + want.csv;
          else if (!/BÜKME KUVVETİ/.test(want.text)) recordError = 'the native record lacks the walk:\n' + want.text;
          // A force also in kN: 2112 kg × 9.80665 ÷ 1000.
          else if (!/= BÜKME KUVVETİ +2112 {2}kg \(20\.71 kN\)\n/.test(seen.text)) recordError = 'the force without its kN:\n' + seen.text;
          else if (!/;BÜKME KUVVETİ;20,71;kN\r\n/.test(seen.csv)) recordError = 'the CSV without the force in kN:\n' + seen.csv;
        } catch (e) {
          recordError = e.message;
        }
        record('page.record_as_native', recordError);
      }
    }
    // The panels on a page of their own, from the server: its storage
    // starts empty.
    for (const [name, error] of await panels(browser, served.url)) record(name, error);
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
