// The browser page in real headless Chromium (or Firefox ESR), loaded from
// disk and from a static server: the runs of the program walked key by key
// from the same steps files as the Windows console's walks, each screen as
// the page reads it back (window.kalip.screen()) compared cell by cell with
// the native build's screen for the same keys (tests/web/native_screens);
// then the keys, what a screen reader gets, the panels, the sizes and the
// colours.
//   node tests/web/page_test.js PAGE NATIVE_SCREENS
// KALIP_TESTS=REGEX runs only the groups of tests with a name it matches
// (page.walk, page.keys, page.reader, page.record, page.storage,
// page.box_lines, page.zoom_200, page.contrast_more, page.phone, ...).
// Prints one line a test, "PASS name" or "FAIL name: why"; exits non-zero
// when any failed.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../../web/node_modules/puppeteer-core'));
const { launch, rowsOf, KIND } = require('./browser');
const { decodePng } = require('./png');

const [pagePath, nativeTool] = process.argv.slice(2);
const STEP_MS = 15000;  // a frame that takes this long is not coming
const BAND_ROW = 12;    // the scrolling band of the opening and closing screens
const BOX = /[\u2500-\u259f]/;

// The walks, from the files the Windows console's walks read; `status` is
// what the terminal build exits with after that ending.
const STEPS = path.join(__dirname, '../windows');
const unescape = (s) => s.replace(/\\(r|x[0-9a-fA-F]{2}|\\)/g, (m, e) =>
  e === 'r' ? '\r' : e === '\\' ? '\\' : String.fromCharCode(parseInt(e.slice(1), 16)));
function readSteps(name) {
  const text = fs.readFileSync(path.join(STEPS, name + '.steps'), 'utf8');
  return { text, steps: text.split('\n').filter((l) => l).map((l) => {
    const tab = l.indexOf('\t');
    return { mode: tab < 0 ? l : l.slice(0, tab), keys: tab < 0 ? '' : unescape(l.slice(tab + 1)) };
  }) };
}
const RUNS = [['walk', 0], ['errors', 1], ['break', 130]]
  .map(([name, status]) => ({ name, status, ...readSteps(name) }));

const escape = (k) => k.replace(/\\/g, '\\\\').replace(/\r/g, '\\r')
  .replace(/[\x00-\x1f]/g, (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));

function native(run, flag) {
  const r = spawnSync(nativeTool, [flag], { input: run.text, encoding: 'utf8', maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error('native screens: ' + r.stderr);
  return JSON.parse(r.stdout);
}
// A record's times differ between the runs.
const maskedRecord = ({ text, csv }) => ({
  text: text.replace(/^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d · /gm, 'TIME · '),
  csv: csv.replace(/^[^;\r\n]*;/gm, 'TIME;'),
});

// The date and the time differ between the runs; the band moves.
const isBandScreen = (want) => /^═{80}$/.test(want.text[9]) && /^═{80}$/.test(want.text[13]);
function masked(s, band) {
  return { ...s, text: s.text.map((r, i) => (band && i + 1 === BAND_ROW) ? '<band>' :
    r.replace(/\d\d-\d\d-\d{4}/g, 'MM-DD-YYYY').replace(/\d\d:\d\d:\d\d/g, 'HH:MM:SS')) };
}
const screenOf = (page) => page.evaluate(() => window.kalip.screen());
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

// Waits until the page shows `want` once the program waits as it did
// natively at this step; what it showed last otherwise.
async function waitScreen(page, want, step, band) {
  const until = Date.now() + STEP_MS;
  let seen;
  do {
    const waiting = await page.evaluate(() => window.kalip.stats.waiting);
    seen = masked(await screenOf(page), band);
    const settled = step.mode === 'wait' ? waiting !== '' : step.mode === 'end' || waiting === 'key';
    if (settled && JSON.stringify(seen) === JSON.stringify(want)) return null;
    await pause(20);
  } while (Date.now() < until);
  return seen;
}

function diff(want, seen) {
  const out = [];
  for (let i = 0; i < want.text.length; i++) {
    if (want.text[i] !== seen.text[i]) out.push(`row ${i + 1}\n  native: |${want.text[i]}|\n  page:   |${seen.text[i]}|`);
  }
  for (let r = 0; r < want.cells.length && out.length < 8; r++) {
    for (let c = 0; c < want.cells[r].length; c++) {
      if (JSON.stringify(want.cells[r][c]) !== JSON.stringify((seen.cells[r] || [])[c])) {
        out.push(`cell ${r + 1},${c + 1}: native ${JSON.stringify(want.cells[r][c])}, page ${JSON.stringify((seen.cells[r] || [])[c])}`);
        break;
      }
    }
  }
  if (JSON.stringify(want.cursor) !== JSON.stringify(seen.cursor)) {
    out.push(`cursor: native ${JSON.stringify(want.cursor)}, page ${JSON.stringify(seen.cursor)}`);
  }
  return out.join('\n');
}

// One run of the program, step by step; throws at the first step whose
// screen is not the native one.
async function walk(page, run) {
  const want = native(run, '--cells');
  let prompted = false;
  for (const [i, step] of run.steps.entries()) {
    const band = isBandScreen(want[i]);
    // Where a run ends the page shows the cursor again, as a terminal is
    // given back.
    if (step.mode === 'end') want[i].cursor = { ...want[i].cursor, shown: true, shape: 'underline' };
    const beeps = await page.evaluate(() => window.kalip.stats.beeps);
    const typedAt = Date.now();
    await typeKeys(page, step);
    const seen = await waitScreen(page, masked(want[i], band), step, band);
    if (seen) throw new Error(`step ${i + 1} (${step.mode} "${escape(step.keys)}"):\n` + diff(masked(want[i], band), seen));
    // Shift alone ends a result wait at once (it lasts 10 s).
    if (step.mode === 'shift' && Date.now() - typedAt > 5000) {
      throw new Error(`step ${i + 1}: the screen came ${Date.now() - typedAt} ms after Shift`);
    }
    if (i === 0) {
      // The blinking dots of the opening screen blink on the page.
      const blinking = await page.evaluate(() => [...document.querySelectorAll('#screen .k')]
        .filter((e) => e.textContent.trim()).map((e) => getComputedStyle(e).animationName));
      if (!blinking.length || blinking.some((a) => a !== 'kalip-blink')) {
        throw new Error('no blinking cells on the opening screen: ' + JSON.stringify(blinking));
      }
    }
    if (want[i].cursor.shown && !prompted) {
      // A key the line input refuses beeps, and changes nothing.
      prompted = true;
      await page.keyboard.press('ArrowUp');
      await page.waitForFunction((b) => window.kalip.stats.beeps > b, { timeout: STEP_MS }, beeps)
        .catch(() => { throw new Error('no beep for a refused key'); });
    }
    const [ended, status] = await page.evaluate(() => [window.kalip.stats.ended, window.kalip.stats.status]);
    if (step.mode === 'end') {
      await page.waitForFunction(() => window.kalip.stats.ended &&
        getComputedStyle(document.getElementById('ended')).visibility === 'visible', { timeout: STEP_MS })
        .catch(() => { throw new Error('the page does not say that the program has ended'); });
      // How the run ended, as the terminal build's exit status; the cursor
      // shown again, as a terminal is given back.
      const end = await page.evaluate(() => ({ status: window.kalip.stats.status, cursor: window.kalip.screen().cursor }));
      if (end.status !== run.status) throw new Error(`the exit status is ${end.status}, not ${run.status}`);
      if (!end.cursor.shown) throw new Error('the cursor is still hidden after the end');
    } else if (ended) {
      throw new Error(`step ${i + 1}: the program ended early`);
    } else if (status !== null) {
      throw new Error(`step ${i + 1}: an exit status (${status}) while the program runs`);
    }
  }
}

// A page of its own, its errors collected; `setup` runs before it loads.
async function openPage(browser, url, { viewport = { width: 1280, height: 720 }, setup } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport(viewport);
  if (setup) await setup(page);
  await page.goto(url);
  await page.waitForFunction(() => window.kalip && window.kalip.stats.waiting !== '', { timeout: STEP_MS });
  return { page, errors };
}
const helpers = (page) => {
  const waitRow = (text) => page.waitForFunction((t) => window.kalip.screen().text.some((r) => r.includes(t)),
    { timeout: STEP_MS }, text).catch(() => { throw new Error('the screen never shows ' + text); });
  const settle = () => page.waitForFunction(() => window.kalip.stats.waiting !== '', { timeout: STEP_MS });
  const keys = async (k) => { await typeKeys(page, { mode: 'idle', keys: k }); await settle(); };
  const shift = () => typeKeys(page, { mode: 'shift', keys: '' });
  const atPrompt = () => page.waitForFunction(() => window.kalip.stats.prompt && window.kalip.stats.waiting === 'key',
    { timeout: STEP_MS }).catch(() => { throw new Error('no prompt waits for a key'); });
  // The line being typed at the prompt, as the screen shows it.
  const line = () => page.evaluate(() => {
    const s = window.kalip.screen();
    const row = s.text[s.cursor.row - 1];
    return row.slice(row.lastIndexOf(':') + 1).replace(/^\? /, '').trimEnd();
  });
  // The page has painted what it was last given: the prompt's field takes
  // its value and caret just before a paint.
  const painted = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  return { waitRow, settle, keys, shift, atPrompt, line, painted };
};

// ---- Keys --------------------------------------------------------------------

// Key events as a Turkish keyboard sends them, at a prompt, and what the
// line then shows. Chromium takes them through the DevTools protocol with
// any key and code; Firefox only through its typed text.
const KEY_EVENTS = [
  // [what, events, the line after them]
  ['Turkish Q: ş ı İ', [{ key: 'ş', code: 'Semicolon' }, { key: 'ı', code: 'KeyI' },
    { key: 'İ', code: 'Quote', shift: true }], 'şıİ'],
  ['Turkish F: ğ on the E key, f on the Q key', [{ key: 'ğ', code: 'KeyE' }, { key: 'f', code: 'KeyQ' }], 'şıİğf'],
  ['AltGr+Q is @', [{ key: '@', code: 'KeyQ', ctrl: true, alt: true }], 'şıİğf@'],
  ['a dead key, then a: â', [{ key: 'Dead', code: 'Equal', shift: true }, { key: 'â', code: 'KeyA' }], 'şıİğf@â'],
  ['Home, then 1 typed over the first letter', [{ key: 'Home', code: 'Home' }, { key: '1', code: 'Digit1' }], '1ıİğf@â'],
  ['Ctrl+End erases to the end', [{ key: 'End', code: 'End', ctrl: true }], '1'],
  ['€ is refused', [{ key: '€', code: 'KeyE', ctrl: true, alt: true }], '1'],
  ['an input method composes ğü', [{ compose: 'ğü' }], '1ğü'],
  ['a paste: 2.5', [{ paste: '2.5' }], '1ğü2.5'],
  ["a phone keyboard's text, with no key event", [{ insert: '7' }], '1ğü2.57'],
  ['Esc empties the line', [{ key: 'Escape', code: 'Escape' }], ''],
];

async function keyTable(page) {
  const { atPrompt, line, painted } = helpers(page);
  const cdp = KIND === 'chromium' ? await page.createCDPSession() : null;
  const fails = [];
  for (const [what, events, want] of KEY_EVENTS) {
    for (const e of events) {
      if (e.paste !== undefined) {
        // A paste event as the browser gives one, on what holds the keys.
        await page.evaluate((t) => {
          const data = new DataTransfer();
          data.setData('text/plain', t);
          const ev = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
          // Firefox keeps a made event's clipboard data from the page.
          Object.defineProperty(ev, 'clipboardData', { value: data });
          document.activeElement.dispatchEvent(ev);
        }, e.paste);
      } else if (e.insert !== undefined) {
        if (cdp) await cdp.send('Input.insertText', { text: e.insert });
        else await page.keyboard.sendCharacter(e.insert);
      } else if (e.compose !== undefined) {
        if (cdp) {
          await cdp.send('Input.imeSetComposition', { text: e.compose.slice(0, 1), selectionStart: 1, selectionEnd: 1 });
          await cdp.send('Input.imeSetComposition', { text: e.compose, selectionStart: 2, selectionEnd: 2 });
          await cdp.send('Input.insertText', { text: e.compose });
        } else {
          await page.keyboard.type(e.compose);
        }
      } else if (cdp) {
        const modifiers = (e.alt ? 1 : 0) | (e.ctrl ? 2 : 0) | (e.shift ? 8 : 0);
        const text = [...e.key].length === 1 ? e.key : '';
        await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key: e.key, code: e.code, text, unmodifiedText: text, modifiers });
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: e.key, code: e.code, modifiers });
      } else if (e.key === 'Dead') {
        continue;  // WebDriver has no dead keys
      } else if ([...e.key].length === 1 && !e.ctrl && !e.alt) {
        await page.keyboard.type(e.key);
      } else if (e.key === '@' || e.key === '€') {
        await page.keyboard.type(e.key);  // what AltGr types
      } else {
        if (e.ctrl) await page.keyboard.down('Control');
        await page.keyboard.press(e.key);
        if (e.ctrl) await page.keyboard.up('Control');
      }
    }
    await atPrompt();
    await painted();
    const seen = await line();
    const field = await page.evaluate(() => document.activeElement && document.activeElement.value);
    if (seen !== want) fails.push(`${what}: the line is "${seen}", not "${want}"`);
    else if (field !== want) fails.push(`${what}: the text field holds "${field}", not "${want}"`);
  }
  return fails.length ? fails.join('\n') : null;
}

// ---- What a screen reader gets ---------------------------------------------------

// Chromium's accessibility tree through the DevTools protocol: the texts a
// reader reads (names and values of the nodes it does not skip), the
// focused node, and the live region's text.
async function readerView(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const texts = [], live = [];
  let focused = null;
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const inLive = (n) => {
    for (let p = n; p; p = byId.get(p.parentId)) {
      if ((p.properties || []).some((q) => q.name === 'live' && q.value.value !== 'off')) return true;
    }
    return false;
  };
  for (const n of nodes) {
    if (n.ignored) continue;
    const name = n.name && n.name.value;
    const role = n.role && n.role.value;
    if ((n.properties || []).some((p) => p.name === 'focused' && p.value.value)) {
      focused = { role, name, value: n.value && n.value.value };
    }
    if (role === 'StaticText' && name) (inLive(n) ? live : texts).push(name);
  }
  return { texts, live, focused };
}

async function reader(browser, url) {
  const checks = [];
  const check = (name, error) => checks.push([name, error || null]);
  const { page, errors } = await openPage(browser, url);
  const { waitRow, keys, atPrompt, shift, painted } = helpers(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Accessibility.enable');
  const glyphs = (v) => v.texts.filter((t) => BOX.test(t));
  try {
    // The opening screen: its notice; the band's message once, the same as
    // it scrolls.
    await waitRow('SORKAVA');
    const a = await readerView(cdp);
    await pause(400);
    const b = await readerView(cdp);
    const band = a.texts.filter((t) => t.includes('SORKAVA ENDÜSTRİ MESLEK LİSESİ KALIP HESAPLARI PROGRAMINA HOŞGELDİNİZ'));
    check('page.reader_opening',
      !a.texts.includes('DEVAM İÇİN BİR TUŞA BASINIZ ....') ? 'no notice: ' + JSON.stringify(a.texts) :
      band.length !== 1 ? `the band's message ${band.length} times: ` + JSON.stringify(a.texts) :
      !band[0].includes('YAZAN...TEVO FARDI...') ? 'the band is not its whole message: ' + band[0] :
      JSON.stringify(a.texts) !== JSON.stringify(b.texts) ? 'the text changes as the band scrolls:\n' +
        JSON.stringify(a.texts) + '\n' + JSON.stringify(b.texts) :
      glyphs(a).length ? 'box glyphs read: ' + glyphs(a) : null);

    // A menu: its items as words, no box lines.
    await keys('x');
    await waitRow('KALIP  HESAPLARI');
    let v = await readerView(cdp);
    const want = ['KALIP HESAPLARI', '1 KESME KALIPLARI', '6 ÇIKIŞ', 'SEÇİMİNİZ [ ]'];
    check('page.reader_menu',
      want.some((t) => !v.texts.includes(t)) ? 'the menu reads: ' + JSON.stringify(v.texts) :
      v.texts.some((t) => t.includes('Ç I K I Ş')) ? 'a word letter by letter' :
      glyphs(v).length ? 'box glyphs read: ' + glyphs(v) : null);
    await keys('2');
    await waitRow('A N A  M E N Ü');
    v = await readerView(cdp);
    check('page.reader_words', v.texts.includes('2 ANA MENÜ') ? null : 'the bending menu reads: ' + JSON.stringify(v.texts));
    await keys('2');

    // A prompt while typing: the reader is on a field named by the prompt,
    // its value the number typed, its caret the cursor.
    for (const k of '111') await keys(k);
    await atPrompt();
    await keys('36');
    await page.keyboard.press('ArrowLeft');
    await atPrompt();
    await painted();
    v = await readerView(cdp);
    const caret = await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd,
                                            window.kalip.screen().cursor.col]);
    check('page.reader_prompt',
      !v.focused || v.focused.role !== 'textbox' ? 'the focus is on ' + JSON.stringify(v.focused) :
      v.focused.name !== 'KESME MUKAVEMETİ (KG/MM²)' ? 'the field is named ' + v.focused.name :
      v.focused.value !== '36' ? 'the field holds ' + v.focused.value :
      caret[0] !== 1 || caret[1] !== 1 ? 'the caret is at ' + caret : glyphs(v).length ? 'box glyphs read: ' + glyphs(v) : null);

    // A result: the box read without its lines, and announced once.
    const changes = await page.evaluateHandle(() => {
      const seen = [];
      new MutationObserver(() => seen.push(document.getElementById('said').textContent))
        .observe(document.getElementById('said'), { childList: true, subtree: true, characterData: true });
      return seen;
    });
    await keys('\r2\r');
    await waitRow('DEVAM');
    await pause(600);
    v = await readerView(cdp);
    const said = await changes.evaluate((s) => [...s]);
    check('page.reader_result',
      !v.texts.some((t) => /Kesme Boşluğu.*\.06/.test(t)) ? 'the result reads: ' + JSON.stringify(v.texts) :
      glyphs(v).length ? 'box glyphs read: ' + glyphs(v) : null);
    check('page.announce_result',
      JSON.stringify(said) !== JSON.stringify(['Kesme Boşluğu .06 mm']) ? 'announced: ' + JSON.stringify(said) :
      JSON.stringify(v.live) !== JSON.stringify(['Kesme Boşluğu .06 mm']) ? 'the live region reads ' + JSON.stringify(v.live) : null);

    // The error report and the end of a run, each announced.
    await shift();
    await waitRow("3mm'den Büyük");
    for (const k of '3421') await keys(k);
    await keys('1e20\r0\r0\r0\r0\r0\r1e20\r1\r');
    await waitRow('Hit any key');
    await pause(300);
    const report = (await readerView(cdp)).live;
    check('page.announce_error', report.length === 1 && /^Overflow in module KALIP at address [0-9A-F]{4}:[0-9A-F]{4}\. Hit any key to return to system$/.test(report[0])
      ? null : 'announced: ' + JSON.stringify(report));
    await keys('x');
    await page.waitForFunction(() => window.kalip.stats.ended, { timeout: STEP_MS });
    await pause(100);
    v = await readerView(cdp);
    check('page.announce_end',
      JSON.stringify(v.live) !== JSON.stringify(['Program sona erdi. Yeniden başlatmak için bir tuşa basın.']) ?
        'announced: ' + JSON.stringify(v.live) :
      !v.texts.some((t) => t.startsWith('Overflow')) ? 'the last screen is not read: ' + JSON.stringify(v.texts) : null);
    check('page.reader_no_errors', errors.length ? errors.join('; ') : null);
  } catch (e) {
    check('page.reader', e.message);
  } finally {
    await page.close();
  }
  return checks;
}

// ---- Seen by everyone ------------------------------------------------------------

// The left edge of the main menu's box, a vertical double line from row 8 to
// row 18 in column 26: both its strokes lit on every pixel row, through
// the seams between the rows.
async function boxLineGaps(page) {
  const box = await page.evaluate(() => {
    const s = document.getElementById('screen').getBoundingClientRect();
    const st = getComputedStyle(document.getElementById('screen'));
    return { x: s.left, y: s.top, cw: parseFloat(st.getPropertyValue('--cw')), ch: parseFloat(st.getPropertyValue('--ch')) };
  });
  const clip = { x: box.x + 25 * box.cw, y: box.y + 7 * box.ch, width: box.cw, height: 11 * box.ch };
  const png = decodePng(await page.screenshot({ clip, captureBeyondViewport: false }));
  const lit = (x, y) => { const [r, g, b] = png.at(x, y); return r + g + b > 300; };
  // The strokes: the lit columns in the middle of a row (two runs of them).
  const mid = Math.floor(png.height * 4.5 / 11);
  const columns = [];
  for (let x = 0; x < png.width; x++) if (lit(x, mid)) columns.push(x);
  const strokes = [];
  for (const x of columns) {
    const last = strokes[strokes.length - 1];
    if (last && x === last[last.length - 1] + 1) last.push(x); else strokes.push([x]);
  }
  if (strokes.length !== 2) return `${strokes.length} strokes in the double line (${png.width} px wide)`;
  // Rows 8, 10, ... 18 are ║; rows 9, 11, ... 17 are ╠, whose inner stroke
  // stops where its horizontal lines come in.
  for (const [k, stroke] of strokes.entries()) {
    for (let y = 0; y < png.height; y++) {
      const at = y / png.height * 11, row = Math.floor(at), within = at - row;
      if (k === 1 && row % 2 === 1 && within > 0.2 && within < 0.8) continue;
      if (!stroke.some((x) => lit(x, y))) {
        return `a gap in the ${k ? 'inner' : 'outer'} stroke at pixel row ${y} of ${png.height} ` +
               `(row ${8 + row}, ${(within * 100).toFixed(0)} % down a cell of ${box.ch} px)`;
      }
    }
  }
  return null;
}

// In the fonts of Debian (DejaVu Sans Mono), of Windows (Liberation Mono
// has Courier New's metrics) and of Android (Noto Mono, Droid Sans Mono's
// successor).
async function boxLines(browser, url) {
  const fails = [];
  const fonts = ['DejaVu Sans Mono', 'Liberation Mono', 'Noto Mono']
    .filter((f) => spawnSync('fc-list', [f]).stdout.toString().trim());
  for (const scale of [1, 2, 4]) {
    const { page } = await openPage(browser, url, { viewport: { width: 1280, height: 720, deviceScaleFactor: scale } });
    try {
      await helpers(page).keys('x');
      for (const font of fonts) {
        await page.evaluate((f) => {
          document.getElementById('screen').style.fontFamily = `"${f}"`;
          window.dispatchEvent(new Event('resize'));
        }, font);
        await pause(100);
        const gap = await boxLineGaps(page);
        if (gap) fails.push(`${font} at ${scale * 100} %: ${gap}`);
      }
    } finally {
      await page.close();
    }
  }
  return fails.length ? fails.join('\n') : fonts.length < 3 ? 'fonts missing, found only ' + fonts : null;
}

const sizes = (page) => page.evaluate(() => {
  const s = document.getElementById('screen'), st = document.getElementById('stage');
  const r = s.getBoundingClientRect();
  return { fs: parseFloat(getComputedStyle(s).fontSize), w: r.width, h: r.height,
           stageW: st.clientWidth, stageH: st.clientHeight, scrollW: st.scrollWidth, scrollH: st.scrollHeight,
           dpr: window.devicePixelRatio };
});

// Zoomed to 200 % after it loaded (the page twice as dense, half as wide):
// the screen twice as large on the display, and scrolled where it no
// longer fits.
async function zoom(browser, url) {
  const { page } = await openPage(browser, url);
  try {
    await helpers(page).keys('x');
    const before = await sizes(page);
    await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2 });
    await page.waitForFunction((w) => document.getElementById('screen').getBoundingClientRect().width !== w,
      { timeout: 2000 }, before.w).catch(() => {});
    const after = await sizes(page);
    const physical = (s) => s.w * s.dpr;
    if (physical(after) < 1.9 * physical(before)) return 'the screen did not grow: ' + JSON.stringify({ before, after });
    if (after.fs < 12) return 'letters below the floor: ' + after.fs;
    if (after.scrollW <= after.stageW && after.scrollH <= after.stageH) return 'the screen does not scroll: ' + JSON.stringify(after);
    const scrolled = await page.evaluate(() => { const st = document.getElementById('stage'); st.scrollLeft = 100; return st.scrollLeft; });
    if (scrolled !== 100) return 'the screen cannot be scrolled to: ' + scrolled;
    const text = (await rowsOf(page)).join('\n');
    return text.includes('KESME KALIPLARI') ? null : 'the menu is gone after the zoom';
  } finally {
    await page.close();
  }
}

// Contrast ratio of two CSS colours.
function contrast(a, b) {
  const lum = (c) => {
    const [r, g, bl] = c.match(/\d+/g).slice(0, 3).map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// The light blue of the opening screen's notice on the dark blue: as it
// always was, and at 4.5 : 1 or more where more contrast is asked for.
async function contrastMore(browser, url) {
  const { page } = await openPage(browser, url);
  try {
    const colours = () => page.evaluate(() => {
      const run = [...document.querySelectorAll('#screen .r')].find((r) => r.textContent.includes('DEVAM'));
      return { fg: getComputedStyle(run).color, bg: getComputedStyle(run).backgroundColor };
    });
    const plain = await colours();
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-contrast', value: 'more' }] });
    const more = await colours();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-contrast', value: 'no-preference' }] });
    const back = await colours();
    if (plain.fg !== 'rgb(85, 85, 255)' || plain.bg !== 'rgb(0, 0, 85)') return 'the colours changed: ' + JSON.stringify(plain);
    if (contrast(more.fg, more.bg) < 4.5) return `${contrast(more.fg, more.bg).toFixed(2)} : 1 with more contrast: ` + JSON.stringify(more);
    if (more.bg !== plain.bg) return 'the background changed: ' + more.bg;
    return JSON.stringify(back) === JSON.stringify(plain) ? null : 'the colours stay: ' + JSON.stringify(back);
  } finally {
    await page.close();
  }
}

// A phone in portrait: letters of 12 CSS px or more, the screen panned
// with a Turkish hint to turn the phone, zoom allowed, the materials within
// its width, the row of keys typing into the program.
async function phone(browser, url) {
  const { page } = await openPage(browser, url, {
    viewport: { width: 390, height: 844, isMobile: true, hasTouch: true },
    setup: async (p) => {
      const cdp = await p.createCDPSession();
      await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'pointer', value: 'coarse' }] });
    },
  });
  try {
    const s = await sizes(page);
    const shape = await page.evaluate(() => ({
      pad: getComputedStyle(document.getElementById('pad')).display,
      turn: getComputedStyle(document.getElementById('turn')).display,
      turnText: document.getElementById('turn').textContent,
      viewport: document.querySelector('meta[name=viewport]').content,
    }));
    if (shape.pad === 'none') return 'no row of keys on a phone';
    if (s.fs < 12) return 'letters of ' + s.fs + ' px';
    if (s.scrollW <= s.stageW) return 'the screen is not panned: ' + JSON.stringify(s);
    if (shape.turn === 'none' || !/telefonu yan çevirin/.test(shape.turnText)) return 'no hint to turn the phone';
    if (/user-scalable\s*=\s*no|maximum-scale/.test(shape.viewport)) return 'zoom forbidden: ' + shape.viewport;
    const tap = async (label) => {
      for (const b of await page.$$('#pad button')) {
        if (await b.evaluate((e) => e.textContent) === label) return b.tap();
      }
      throw new Error('no key ' + label);
    };
    await tap('Enter');
    await page.waitForFunction(() => window.kalip.stats.waiting === 'key', { timeout: STEP_MS });
    await tap('5');
    await page.waitForFunction(() => window.kalip.screen().text[4].includes('YUVARLAMA KALIPLARI'), { timeout: STEP_MS })
      .catch(() => { throw new Error('key 5 did not choose the curling menu'); });
    await page.tap('#show-materials');
    const table = await page.evaluate(() => {
      const box = document.getElementById('materials-box');
      return { table: document.getElementById('materials').scrollWidth, box: box.clientWidth };
    });
    return table.table > table.box + 1 ? 'the materials are wider than the phone: ' + JSON.stringify(table) : null;
  } catch (e) {
    return e.message;
  } finally {
    await page.close();
  }
}

// A tap on the screen of a device with a fine pointer brings the row of keys.
async function tapBringsKeys(browser, url) {
  const { page } = await openPage(browser, url);
  try {
    const before = await page.evaluate(() => getComputedStyle(document.getElementById('pad')).display);
    const r = await page.evaluate(() => { const b = document.getElementById('screen').getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; });
    await page.touchscreen.tap(r[0], r[1]);
    await pause(100);
    const after = await page.evaluate(() => getComputedStyle(document.getElementById('pad')).display);
    return before !== 'none' ? 'the keys are there before a tap' : after === 'none' ? 'a tap did not bring the keys' : null;
  } finally {
    await page.close();
  }
}

// ---- The record in the page's storage ------------------------------------------

// Whatever the storage holds, the program starts; what is not a record
// entry is dropped, the rest kept.
async function storage(browser, url) {
  const fails = [];
  const good = { kind: 'block', text: 'GOOD BLOCK\n', csv: 'good;\r\n' };
  const cases = [
    ['null entry', { entries: [null] }, ''],
    ['mixed', { entries: [null, 5, 'x', { kind: 'heading' }, good, { kind: 'block', text: 3, csv: '' }, []] }, 'GOOD BLOCK\n'],
    ['entries not a list', { entries: { 0: good } }, ''],
    ['not an object', [good], ''],
    ['not JSON', 'not json', ''],
  ];
  for (const [what, value, want] of cases) {
    let page;
    try {
      const raw = typeof value === 'string' ? value : JSON.stringify(value);
      ({ page } = await openPage(browser, url, {
        setup: (p) => p.evaluateOnNewDocument((v) => {
          if (!sessionStorage.getItem('seeded')) { localStorage.setItem('kalip.record', v); sessionStorage.setItem('seeded', '1'); }
        }, raw),
      }));
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await helpers(page).waitRow('DEVAM');
      const shown = await page.evaluate(() => document.getElementById('record-text').textContent);
      if (shown !== want) fails.push(`${what}: the panel shows ${JSON.stringify(shown)}`);
      if (errors.length) fails.push(`${what}: ${errors.join('; ')}`);
    } catch (e) {
      fails.push(`${what}: ${e.message}`);
    } finally {
      if (page) await page.close();
    }
  }
  // Written by another tab during a run: the next result is shown and
  // recorded all the same.
  const { page, errors } = await openPage(browser, url);
  const other = await browser.newPage();
  try {
    const { keys, waitRow } = helpers(page);
    await page.evaluate(() => localStorage.removeItem('kalip.record'));
    await keys('x');
    for (const k of '111') await keys(k);
    await other.goto(url);
    await other.evaluate(() => localStorage.setItem('kalip.record', '{"entries":[null,{"kind":"block"}]}'));
    await pause(200);
    await keys('36\r2\r');
    await waitRow('DEVAM');
    const rec = await page.evaluate(() => [document.getElementById('record-text').textContent, localStorage.getItem('kalip.record')]);
    if (!/Kesme Boşluğu +\.06/.test(rec[0])) fails.push('another tab: the result is not recorded:\n' + rec[0]);
    if (JSON.parse(rec[1]).entries.some((e) => e === null)) fails.push('another tab: the storage keeps a null entry');
    if (errors.length) fails.push('another tab: ' + errors.join('; '));
  } catch (e) {
    fails.push('another tab: ' + e.message);
  } finally {
    await other.close();
    await page.close();
  }
  return fails.length ? fails.join('\n') : null;
}

// A browser without DecompressionStream unpacks the module with the page's
// own inflate, and the program starts the same.
async function ownInflate(browser, url) {
  const { page, errors } = await openPage(browser, url, {
    setup: (p) => p.evaluateOnNewDocument(() => { delete window.DecompressionStream; }),
  });
  try {
    await helpers(page).waitRow('DEVAM İÇİN BİR TUŞA BASINIZ');
    await helpers(page).keys('x');
    await helpers(page).waitRow('KALIP  HESAPLARI');
    const gone = await page.evaluate(() => typeof DecompressionStream);
    return gone !== 'undefined' ? 'DecompressionStream is still there' : errors.length ? errors.join('; ') : null;
  } finally {
    await page.close();
  }
}

// ---- The panels beside the screen --------------------------------------------------

async function panels(browser, url) {
  const checks = [];
  const check = (name, error) => checks.push([name, error || null]);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kalip-downloads-'));
  let completed = 0;
  const { page, errors } = await openPage(browser, url, {
    setup: async (p) => {
      if (KIND !== 'chromium') return;
      await p.browserContext().overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write']);
      const cdp = await p.createCDPSession();
      // The file is there under its name before it is written: the event
      // tells when it is complete.
      cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') completed++; });
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    },
  });
  try {
    const load = async () => {
      await page.goto(url);
      await page.waitForFunction(() => window.kalip && window.kalip.stats.waiting !== '', { timeout: STEP_MS });
    };
    await page.evaluate(() => localStorage.removeItem('kalip.record'));
    await load();
    const { waitRow, keys, shift, atPrompt, line } = helpers(page);
    const rows = () => rowsOf(page);
    const recordText = () => page.evaluate(() => document.getElementById('record-text').textContent);
    const focused = () => page.evaluate(() => {
      const a = document.activeElement;
      return a && (a.id === 'keys' || (a.tagName === 'INPUT' && a.parentElement.id === 'screen'));
    });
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
      (await page.$eval('#show-record .label', (b) => b.textContent)) !== 'Kayıt (2)' ? 'the button does not count 2' : null);

    // The record's 72 columns fit the panel at 1280 px: no line is cut.
    const fits = await page.evaluate(() => {
      const pre = document.getElementById('record-text');
      return { scroll: pre.scrollWidth, client: pre.clientWidth, rule: pre.textContent.split('\n').some((l) => /^={72}$/.test(l)) };
    });
    check('page.record_fits', !fits.rule ? 'no 72-column rule in the record' :
      fits.scroll > fits.client ? `the record is cut: ${fits.scroll} px in ${fits.client}` : null);

    // The screen kept the keyboard: a key typed now ends the result wait.
    await page.keyboard.type('9');
    check('page.record_keeps_keys', await waitRow('S E Ç İ M').then(() => null, (e) => e.message));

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
          await pause(50);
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

      // Printed: a line for the student's name, class and date, then the
      // record alone (media emulation goes through the DevTools protocol).
      await page.emulateMediaType('print');
      const printed = await page.evaluate(() => ({
        print: getComputedStyle(document.getElementById('print')).display,
        first: document.querySelector('#print').firstElementChild.textContent,
        text: document.querySelector('#print pre').textContent,
        others: [...document.body.children].filter((e) => e.id !== 'print' &&
          getComputedStyle(e).display !== 'none').map((e) => e.id || e.tagName),
      }));
      await page.emulateMediaType(null);
      check('page.record_print',
        printed.print === 'none' ? 'the record is not printed' :
        !/^Adı Soyadı: _+ +Sınıf: _+ +Tarih: _+$/.test(printed.first) ? 'no line for the name at the top: ' + printed.first :
        [...printed.first].length > 72 ? 'the name line is wider than the record' :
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

    // Material values: a click types one at a prompt only, in place of
    // what the prompt holds.
    await shift();
    await waitRow("3mm'den Büyük");
    await click('#show-materials');
    const valueButton = async (name, column) => {
      for (const tr of await page.$$('#materials tbody tr')) {
        if (await tr.evaluate((e) => e.cells[0].textContent) === name) return tr.$(`td:nth-child(${column}) button`);
      }
      throw new Error('no material ' + name);
    };
    let error = null;
    try {
      const menuRows = await rows();
      const dc01Shear = await valueButton('DC01', 5);
      const value = await dc01Shear.evaluate((b) => b.textContent);
      await dc01Shear.click();
      await pause(300);
      if (JSON.stringify(await rows()) !== JSON.stringify(menuRows)) error = 'a click at a menu changed the screen';
      else if (await page.evaluate(() => window.kalip.stats.prompt)) error = 'a menu is taken for a prompt';
      else if (!(await focused())) error = 'a click on a value took the keyboard';
      else {
        await keys('1');
        await atPrompt();
        await dc01Shear.click();
        await waitRow('(KG/MM²) :' + value);
        // Typed over what the prompt held: never two numbers glued.
        await keys('12');
        await dc01Shear.click();
        await atPrompt();
        await pause(200);
        const replaced = await line();
        if (replaced !== value) throw new Error(`a click at a prompt holding 12 gives "${replaced}"`);
        // The typed value is the program's: Enter takes it.
        await keys('\r');
        await (await valueButton('CuZn37 R350', 3)).click();
        await waitRow('SAÇ KALINLIĞI             :40.3');
        await keys('\r');
        await waitRow('DEVAM');
        const wait = await rows();
        await (await valueButton('DC01', 3)).click();
        await pause(300);
        if (JSON.stringify(await rows()) !== JSON.stringify(wait)) error = 'a click in a result wait changed the screen';
        else if (!/KESME MUKAVEMETİ \(KG\/MM²\) +27\.7 {2}kg\/mm²\n +SAÇ KALINLIĞI +40\.3 {2}mm/.test(await recordText())) {
          error = 'the value typed is not what the record shows:\n' + await recordText();
        }
      }
    } catch (e) {
      error = e.message;
    }
    check('page.material_click', error);
    await click('#show-materials');

    // By the keyboard: F2 opens the record and takes the keyboard, Tab moves
    // within it, Esc gives the keys back; F3 the materials, where Enter on a
    // value types it at a prompt. The program never sees either key.
    error = null;
    try {
      await shift();
      await waitRow('S E Ç İ M');
      const beeps = await page.evaluate(() => window.kalip.stats.beeps);
      const screenBefore = JSON.stringify(await rows());
      const where = () => page.evaluate(() => {
        const a = document.activeElement;
        return { inPanel: document.getElementById('panel').contains(a), text: a.textContent, tag: a.tagName,
                 open: getComputedStyle(document.getElementById('panel')).display !== 'none',
                 section: [...document.querySelectorAll('#panel section')].filter((s) => s.classList.contains('on')).map((s) => s.id) };
      });
      await page.keyboard.press('F2');
      let w = await where();
      if (!w.open || w.section[0] !== 'record-panel' || !w.inPanel) throw new Error('F2: ' + JSON.stringify(w));
      const firstControl = w.text;
      await page.keyboard.press('Tab');
      w = await where();
      if (!w.inPanel || w.text === firstControl) throw new Error('Tab does not move within the panel: ' + JSON.stringify(w));
      await page.keyboard.press('Escape');
      w = await where();
      if (w.open || !(await focused())) throw new Error('Esc does not give the keys back: ' + JSON.stringify(w));
      await pause(200);
      if (JSON.stringify(await rows()) !== screenBefore) throw new Error('the program saw a panel key');
      if (await page.evaluate(() => window.kalip.stats.beeps) !== beeps) throw new Error('a panel key beeped');
      await keys('1');
      await keys('1');
      await atPrompt();
      await page.keyboard.press('F3');
      w = await where();
      if (!w.open || w.section[0] !== 'materials-panel' || !w.inPanel) throw new Error('F3: ' + JSON.stringify(w));
      // To DC01's typical shear strength, the fourth value button of its row.
      const target = await page.evaluate(() => {
        const row = [...document.querySelectorAll('#materials tbody tr')].find((tr) => tr.cells[0].textContent === 'DC01');
        return row.cells[4].querySelector('button').textContent;
      });
      for (let i = 0; i < 60; i++) {
        const t = await page.evaluate(() => document.activeElement.closest('tr') &&
          document.activeElement.closest('tr').cells[0].textContent + '/' + document.activeElement.parentElement.cellIndex);
        if (t === 'DC01/4') break;
        await page.keyboard.press('Tab');
      }
      await page.keyboard.press('Enter');
      await page.keyboard.press('Escape');
      await atPrompt();
      await pause(200);
      const typed = await line();
      if (typed !== target) throw new Error(`Enter on a value typed "${typed}", not "${target}"`);
      if (!(await focused())) throw new Error('the prompt does not have the keys back');
      await keys('\r2\r');
      await waitRow('DEVAM');
    } catch (e) {
      error = e.message;
    }
    check('page.panels_by_keyboard', error);
    check('page.panels_no_errors', errors.length ? errors.join('; ') : null);
  } catch (e) {
    check('page.panels', e.message);
  } finally {
    await page.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
  return checks;
}

const only = process.env.KALIP_TESTS ? new RegExp(process.env.KALIP_TESTS) : null;
const wanted = (...names) => !only || names.some((n) => only.test(n));

async function main() {
  const results = [];
  const record = (name, error) => {
    results.push(!error);
    const full = KIND === 'chromium' ? name : `${name}.${KIND}`;
    console.log(error ? `FAIL ${full}: ${error}` : `PASS ${full}`);
  };
  const guard = async (name, f) => {
    try { record(name, await f()); } catch (e) { record(name, e.message); }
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
    for (const run of [...RUNS, served].filter((r) => wanted('page.' + r.name, 'page.record_as_native'))) {
      if (run.url) {
        url = run.url;
        await load();
        fresh = true;
      }
      let error = null;
      try {
        // After a run that ended, a key starts the next; after a failed
        // one, the page is loaded again.
        if (!fresh) await page.keyboard.type('x');
        fresh = false;
        await walk(page, run);
      } catch (e) {
        error = e.message;
        await load();
        fresh = true;
      }
      record(`page.${run.name}`, error);
      if (run.name === 'walk') {
        // One calculation of every family: the page's record as the native
        // build's, in text and CSV.
        await guard('page.record_as_native', async () => {
          const want = maskedRecord(native(run, '--record'));
          const seen = maskedRecord(await page.evaluate(() => {
            const blocks = JSON.parse(localStorage.getItem('kalip.record')).entries.filter((e) => e.kind === 'block');
            return { text: blocks.map((e) => e.text).join(''), csv: blocks.map((e) => e.csv).join('') };
          }));
          if (seen.text !== want.text) return 'the text:\n' + seen.text + '\nnative:\n' + want.text;
          if (seen.csv !== want.csv) return 'the CSV:\n' + seen.csv + '\nnative:\n' + want.csv;
          if (!/BÜKME KUVVETİ/.test(want.text)) return 'the native record lacks the walk:\n' + want.text;
          // A force also in kN: 2112 kg × 9.80665 ÷ 1000.
          if (!/= BÜKME KUVVETİ +2112 {2}kg \(20\.71 kN\)\n/.test(seen.text)) return 'the force without its kN:\n' + seen.text;
          if (!/;BÜKME KUVVETİ;20,71;kN\r\n/.test(seen.csv)) return 'the CSV without the force in kN:\n' + seen.csv;
          return null;
        });
      }
    }
    // Keys at a prompt; what a reader gets; the panels: pages of their own,
    // from the server, so that the storage starts empty.
    if (wanted('page.keys')) await guard('page.keys', async () => {
      const { page: p, errors: e } = await openPage(browser, served.url);
      try {
        const { keys, atPrompt } = helpers(p);
        await keys('x');
        await keys('1');
        await keys('1');
        await keys('1');
        await atPrompt();
        const fault = await keyTable(p);
        return fault || (e.length ? e.join('; ') : null);
      } finally {
        await p.close();
      }
    });
    if (KIND === 'chromium' && wanted('page.reader', 'page.announce')) {
      for (const [name, error] of await reader(browser, served.url)) record(name, error);
    }
    if (wanted('page.record', 'page.material', 'page.panels')) {
      for (const [name, error] of await panels(browser, served.url)) record(name, error);
    }
    if (wanted('page.storage')) await guard('page.storage', () => storage(browser, served.url));
    if (wanted('page.own_inflate')) await guard('page.own_inflate', () => ownInflate(browser, served.url));
    server.close();
    record('page.no_errors_no_network', errors.length ? errors.join('; ') : null);
    // Device pixels, touch, media features and pointers go through the
    // DevTools protocol only.
    if (KIND === 'chromium') {
      const file = 'file://' + path.resolve(pagePath);
      const checks = [['page.box_lines', boxLines], ['page.zoom_200', zoom], ['page.contrast_more', contrastMore],
                      ['page.phone', phone], ['page.tap_brings_keys', tapBringsKeys]];
      for (const [name, f] of checks) if (wanted(name)) await guard(name, () => f(browser, file));
    }
  } finally {
    await browser.close();
  }
  process.exit(results.every(Boolean) ? 0 : 1);
}

main().catch((e) => { console.log('FAIL page: ' + e.stack); process.exit(1); });
