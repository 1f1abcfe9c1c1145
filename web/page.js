// The page around the program: it draws the program's 80 x 25 cells, turns
// key events into the program's keys, gives the screen reader the screen
// as text, the prompt as a text field and each result as an announcement,
// sizes the screen to the window, and beside it keeps the record of the
// calculations and the table of material values.
(function () {
  'use strict';
  const COLS = 80, ROWS = 25;
  const FLOOR_PX = 12;  // the smallest letters the screen is drawn with
  const $ = (id) => document.getElementById(id);
  const stage = $('stage'), screenBox = $('screen'), rowsBox = $('rows'), panel = $('panel');
  const cursorBox = $('cursor'), keysBox = $('keys'), said = $('said');

  const stats = { loadedAt: performance.now(), firstFrameAt: -1, firstPaintAt: -1,
                  latencies: [], paintLatencies: [],
                  frames: 0, ended: false, runs: 0, waiting: '',
                  // The terminal build's exit status for how the last run
                  // ended; null while a run goes on.
                  status: null,
                  // The program waits at a numeric prompt.
                  prompt: false,
                  beeps: 0 };

  // Runs after the browser has painted what the current task changed.
  const afterPaint = (f) => requestAnimationFrame(() => {
    const ch = new MessageChannel();
    ch.port1.onmessage = () => f(performance.now());
    ch.port2.postMessage(0);
  });

  // ---- The screen's rows: a run of text a colour, box lines apart --------

  // What a screen reader reads of a row: no box lines, letter-spaced words
  // ("S E Ç İ M İ N İ Z") as the words they are, blanks collapsed.
  const BOX = /[\u2500-\u259f]/g;
  function readable(text) {
    return text.replace(BOX, ' ').split(/ {2,}/).map((part) => {
      const letters = part.trim().split(' ');
      return letters.length >= 3 && letters.every((l) => /^\p{L}$/u.test(l)) ? letters.join('') : part.trim();
    }).filter((p) => p).join(' ');
  }

  const rowEls = [], readEls = [], cellsEls = [];
  const rowText = new Array(ROWS).fill(' '.repeat(COLS));
  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement('div');
    row.className = 'row';
    row.style.top = `calc(var(--ch) * ${r})`;
    const read = document.createElement('span');
    read.className = 'sr';
    const cells = document.createElement('span');
    cells.setAttribute('aria-hidden', 'true');
    row.append(read, cells);
    rowsBox.appendChild(row);
    rowEls.push(row);
    readEls.push(read);
    cellsEls.push(cells);
  }

  const isBox = (cp) => cp >= 0x2500 && cp <= 0x259f;
  const ESCAPED = { '&': '&amp;', '<': '&lt;', '>': '&gt;' };
  function drawRow(r, cells, base) {
    let html = '', text = '';
    for (let c = 0; c < COLS;) {
      const v = cells[base + c];
      const box = isBox(v & 0x1fffff);
      const attr = v >>> 21;
      let s = '';
      const from = c;
      while (c < COLS && cells[base + c] >>> 21 === attr && isBox(cells[base + c] & 0x1fffff) === box) {
        s += String.fromCodePoint(cells[base + c] & 0x1fffff);
        c++;
      }
      text += s;
      const shown = s.replace(/[&<>]/g, (ch) => ESCAPED[ch]);
      html += `<span class="r f${attr & 15} b${(attr >> 4) & 7}${attr & 128 ? ' k' : ''}${box ? ' x' : ''}" data-c="${from}" ` +
        `style="left:calc(var(--cw) * ${from});width:calc(var(--cw) * ${c - from})">` +
        (box ? `<span class="g">${shown}</span>` : shown) + '</span>';
    }
    cellsEls[r].innerHTML = html;
    rowText[r] = text;
  }

  // The rows' reading: the band of the opening and closing screens as its
  // whole message, once, not as it scrolls by.
  const texts = { bands: [], reportEnd: '' };
  function bandOf(text) {
    if (!text.trim()) return null;
    for (const b of texts.bands) if (b.cycle.includes(text)) return b.message;
    return null;
  }
  function setReading(r, reading) {
    if (readEls[r].textContent !== reading) readEls[r].textContent = reading;
  }

  // The 16 colours: the palette's 6-bit values as CSS colours, foreground
  // and background classes. With more contrast asked for, light blue text
  // (3.65 : 1 on the dark blue) is drawn lighter.
  const level = (v, hi, lo) => ((v >> hi) & 1) * 0xaa + ((v >> lo) & 1) * 0x55;
  const hex = (v) => '#' + [level(v, 2, 5), level(v, 1, 4), level(v, 0, 3)]
    .map((x) => x.toString(16).padStart(2, '0')).join('');
  const LIGHT_BLUE = 57, LIGHT_BLUE_MORE = '#8080ff';
  let palette = null;
  function setPalette(p) {
    palette = p;
    let css = '', more = '';
    for (let i = 0; i < 16; i++) {
      css += `#screen .f${i}{color:${hex(p[i])}}`;
      if (p[i] === LIGHT_BLUE) more += `#screen .f${i}{color:${LIGHT_BLUE_MORE}}`;
    }
    for (let i = 0; i < 8; i++) css += `#screen .b${i}{background:${hex(p[i])}}`;
    css += `#screen{background:${hex(p[0])}}`;
    $('palette').textContent = css + (more ? `@media (prefers-contrast: more){${more}}` : '');
  }

  // ---- The cursor and the prompt's text field -------------------------------

  let cursorAt = { row: 1, col: 1, shape: 0 };
  let cursorStyle = '';
  function setCursor(row, col, shape) {
    cursorAt = { row, col, shape };
    // In the colour of the text under it.
    const base = shape ? readCell(row - 1, col - 1) : null;
    const fg = base ? /\bf\d+/.exec(base.className)[0] : 'f7';
    const cls = (shape === 2 ? 'h ' : shape === 1 ? 'u ' : '') + fg;
    if (cursorBox.className !== cls) cursorBox.className = cls;
    // An underline an eighth of the cell high, or the lower half.
    const part = shape === 2 ? 2 : 8;
    const style = `left:calc(var(--cw) * ${col - 1});height:max(2px, calc(var(--ch) / ${part}));` +
      `top:calc(var(--ch) * ${row} - max(2px, calc(var(--ch) / ${part})))`;
    if (style !== cursorStyle) cursorBox.style.cssText = cursorStyle = style;
  }
  function readCell(r, c) {
    for (const run of cellsEls[r].children) {
      const from = +run.dataset.c;
      if (c >= from && c < from + [...run.textContent].length) return run;
    }
    return null;
  }

  const coarse = window.matchMedia('(pointer: coarse)');
  let field = null;  // the text field of the prompt being answered
  let fieldPrompt = null;
  // Where the keys go: the prompt's field, else the screen.
  const sink = () => field || keysBox;
  const ownsKeys = () => document.activeElement === keysBox || (field && document.activeElement === field) ||
    document.activeElement === document.body || document.activeElement === null;
  let fieldWant = null, fieldSync = false;
  function syncField() {
    fieldSync = false;
    const f = fieldWant;
    if (!field || !f || composing) return;
    // A new value puts the caret at its end, where it mostly is: placing it
    // otherwise costs a layout.
    if (field.value !== f.line) field.value = f.line;
    if (field.selectionStart !== f.caret || field.selectionEnd !== f.caret) field.setSelectionRange(f.caret, f.caret);
  }
  function setField(f, row, col) {
    if (!f) {
      if (field) {
        const had = document.activeElement === field;
        field.remove();
        field = null;
        fieldPrompt = null;
        if (had) keysBox.focus();
      }
      return;
    }
    const name = readable(f.prompt).replace(/[\s:?]+$/, '');
    if (!field || fieldPrompt !== f.prompt) {
      const had = ownsKeys();
      if (field) field.remove();
      field = document.createElement('input');
      field.type = 'text';
      field.autocomplete = 'off';
      field.spellcheck = false;
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('autocorrect', 'off');
      // On a phone the row of keys types: no keyboard of the system over the screen.
      field.inputMode = coarse.matches ? 'none' : 'decimal';
      field.setAttribute('aria-label', name);
      listen(field);
      screenBox.appendChild(field);
      fieldPrompt = f.prompt;
      if (had) field.focus({ preventScroll: true });
    }
    // The value and caret just before the paint: placing a caret lays the
    // page out, once then instead of once more for every frame.
    fieldWant = f;
    if (!fieldSync) {
      fieldSync = true;
      requestAnimationFrame(syncField);
    }
    const start = Math.max(0, col - 1 - f.caret);
    const place = `top:calc(var(--ch) * ${row - 1});left:calc(var(--cw) * ${start});` +
      `width:calc(var(--cw) * ${Math.max(1, Math.min(COLS - start, [...f.line].length + 1))})`;
    if (field.dataset.place !== place) field.style.cssText = field.dataset.place = place;
  }

  // ---- Announcements ---------------------------------------------------------

  // Said once, politely: a new child of the live region is what it reads.
  function announce(text) {
    const p = document.createElement('p');
    p.textContent = text;
    said.replaceChildren(p);
  }
  let reported = false;  // the error report of this run was announced

  // ---- A frame from the program ----------------------------------------------

  let keyAt = -1;  // when the oldest key not yet shown was pressed
  function frame(cells, mask, pal, row, col, cursor, f) {
    if (pal) setPalette(pal);
    for (let r = 0; r < ROWS; r++) if (mask & (1 << r)) drawRow(r, cells, r * COLS);
    for (let r = 0; r < ROWS; r++) {
      if (!(mask & (1 << r))) continue;
      const band = bandOf(rowText[r]);
      setReading(r, band !== null ? readable(band) : readable(rowText[r]));
      if (!reported && texts.reportEnd && rowText[r].trim() === texts.reportEnd) {
        // The report: the line above it (past the blank one) and its last line.
        reported = true;
        const above = [r - 1, r - 2].find((i) => i >= 0 && rowText[i].trim());
        announce((above !== undefined ? readable(rowText[above]) + '. ' : '') + texts.reportEnd);
      }
    }
    setCursor(row, col, cursor);
    setField(f, row, col);
    stats.frames++;
    const now = performance.now();
    if (stats.firstFrameAt < 0) {
      stats.firstFrameAt = now;
      afterPaint((t) => { stats.firstPaintAt = t; });
    }
    const at = keyAt;
    keyAt = -1;
    if (at >= 0) {
      stats.latencies.push(now - at);
      afterPaint((t) => stats.paintLatencies.push(t - at));
    }
  }

  // What the page shows, read back from its own elements.
  function screen() {
    const text = [], cells = [];
    for (let r = 0; r < ROWS; r++) {
      let t = '';
      const row = [];
      for (const run of cellsEls[r].children) {
        const cls = run.className;
        const fg = +/\bf(\d+)/.exec(cls)[1], bg = +/\bb(\d+)/.exec(cls)[1];
        const blink = /\bk\b/.test(cls) && getComputedStyle(run).animationName === 'kalip-blink';
        for (const ch of run.textContent) {
          t += ch;
          row.push({ fg, bg, blink });
        }
      }
      text.push(t);
      cells.push(row);
    }
    const shown = getComputedStyle(cursorBox).display !== 'none';
    return { text, cells,
             cursor: { row: cursorAt.row, col: cursorAt.col, shown,
                       shape: shown ? (cursorBox.classList.contains('h') ? 'halfblock' : 'underline') : null } };
  }

  // ---- Keys ----------------------------------------------------------------

  // What the program reads: key events and text, in order.
  const input = [];
  let wake = null;
  function queued(e) {
    input.push(e);
    if (keyAt < 0) keyAt = e.at;
    if (wake) { const w = wake; wake = null; w(); }
  }
  const SHIFT = 1, CTRL = 2, ALT = 4, META = 8, ALTGR = 16, REPEAT = 32;
  function sendKey(key, code, mods, at) {
    queued({ key: key.normalize('NFC'), code, mods, at: at !== undefined ? at : performance.now() });
  }
  function sendText(s, at) {
    if (!s) return;
    queued({ text: true, key: s.replace(/\r\n?/g, '\n').normalize('NFC'), at: at !== undefined ? at : performance.now() });
  }
  function take(cap) {
    const e = input[0];
    if (!e) return null;
    if (!e.text) return input.shift();
    // Text a piece at a time, each within the module's buffer.
    const chars = [...e.key], most = Math.floor(cap / 4) - 1;
    if (chars.length <= most) return input.shift();
    e.key = chars.slice(most).join('');
    return { text: true, key: chars.slice(0, most).join('') };
  }

  let composing = false;
  function onKeyDown(ev) {
    if (panelKey(ev)) return;
    // An input method's or a dead key's: its text comes when composed.
    if (ev.isComposing || ev.keyCode === 229 || ['Dead', 'Process', 'Unidentified'].includes(ev.key)) return;
    const ctrl = ev.ctrlKey || ev.metaKey;
    // The browser's own: zoom, and paste (the text comes with its event).
    if (ctrl && !ev.altKey && ['+', '-', '=', '0'].includes(ev.key)) return;
    if (ctrl && !ev.altKey && (ev.key === 'v' || ev.key === 'V')) return;
    ev.preventDefault();
    const mods = (ev.shiftKey ? SHIFT : 0) | (ev.ctrlKey ? CTRL : 0) | (ev.altKey ? ALT : 0) |
      (ev.metaKey ? META : 0) | (ev.getModifierState && ev.getModifierState('AltGraph') ? ALTGR : 0) |
      (ev.repeat ? REPEAT : 0);
    sendKey(ev.key, ev.code, mods, ev.timeStamp);
  }
  function listen(el) {
    el.addEventListener('keydown', onKeyDown);
    el.addEventListener('compositionstart', () => { composing = true; });
    el.addEventListener('compositionend', (ev) => {
      composing = false;
      sendText(ev.data || '', ev.timeStamp);
      if (el === field) field.value = '';
    });
    el.addEventListener('input', (ev) => {
      if (ev.isComposing || ev.inputType === 'insertCompositionText') return;
      // A phone's keyboard, or a character a dead key made in the field.
      if (ev.inputType === 'deleteContentBackward') sendKey('Backspace', 'Backspace', 0, ev.timeStamp);
      else if (ev.inputType === 'deleteContentForward') sendKey('Delete', 'Delete', 0, ev.timeStamp);
      else if (ev.data) sendText(ev.data, ev.timeStamp);
    });
    el.addEventListener('paste', (ev) => {
      ev.preventDefault();
      sendText(ev.clipboardData ? ev.clipboardData.getData('text/plain') : '', ev.timeStamp);
    });
  }
  listen(keysBox);
  const focus = () => sink().focus({ preventScroll: true });

  // ---- Size: the screen as large as the window, zoom makes it larger ---------

  let baseRatio = window.devicePixelRatio || 1;
  const probe = document.createElement('canvas').getContext('2d');
  // The font's advance, line height and the ink of a box line, per pixel
  // of its size (measured large: the canvas rounds to whole pixels).
  const M = 400;
  function fontMetrics() {
    probe.font = `${M}px ${getComputedStyle(screenBox).fontFamily}`;
    const m = probe.measureText('\u2551'), adv = probe.measureText('M'.repeat(10)).width / 10 / M;
    return { adv, line: (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / M,
             inkUp: m.actualBoundingBoxAscent / M, inkDown: m.actualBoundingBoxDescent / M };
  }
  // Where the baseline lies in a cell, as the browser places it.
  const baseProbe = document.createElement('div');
  baseProbe.setAttribute('aria-hidden', 'true');
  baseProbe.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden;height:var(--ch)';
  baseProbe.innerHTML = 'M<i style="display:inline-block;width:0;height:0"></i>';
  screenBox.appendChild(baseProbe);
  const baselineOf = () => baseProbe.lastChild.getBoundingClientRect().bottom - baseProbe.getBoundingClientRect().top;
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const zoom = dpr / baseRatio;
    const m = fontMetrics();
    const w = stage.clientWidth, h = stage.clientHeight - $('turn').offsetHeight;
    if (!w || !h) return;
    let size = Math.min(w * zoom / (COLS * m.adv), h * zoom / (ROWS * m.line));
    size = Math.max(size, FLOOR_PX);
    // Whole device pixels a cell: no seams between the rows and columns.
    let cwDev = Math.max(1, Math.floor(size * m.adv * dpr));
    if (cwDev / dpr / m.adv < FLOOR_PX) cwDev = Math.ceil(FLOOR_PX * m.adv * dpr);
    const cw = cwDev / dpr;
    size = cw / m.adv;
    const ch = Math.max(1, Math.round(size * m.line * dpr)) / dpr;
    // A box glyph's ink stretched a little past the cell's top and bottom,
    // and cut at them: its lines meet the next row's, whatever the font's
    // metrics and the rounding of its glyphs.
    const st = screenBox.style;
    st.setProperty('--fs', size + 'px');
    st.setProperty('--cw', cw + 'px');
    st.setProperty('--ch', ch + 'px');
    const top = baselineOf() - m.inkUp * size, ink = (m.inkUp + m.inkDown) * size;
    const s = ink > 0 ? ch / ink * 1.1 : 1;
    st.setProperty('--gs', String(s));
    st.setProperty('--gy', (ch / 2 - s * (top + ink / 2)) + 'px');
    // A phone in portrait: the screen is wider than it; it pans, and says so.
    $('turn').classList.toggle('on', COLS * cw > w + 1 && window.innerHeight > window.innerWidth);
    fitRecord();
  }
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(stage);

  // ---- The phone's row of keys ------------------------------------------------

  const pad = $('pad');
  const PAD = [['1'], ['2'], ['3'], ['4'], ['5'], ['6'], ['7'], ['8'], ['9'], ['0'],
               ['.'], ['-'], ['⌫', 'Backspace'], ['Esc', 'Escape'], ['Enter', 'Enter']];
  function makePad() {
    if (pad.firstChild) return;
    for (const [label, key] of PAD) {
      const b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;
      b.textContent = label;
      b.addEventListener('pointerdown', (ev) => {
        ev.preventDefault();
        if (key) sendKey(key, key, 0, ev.timeStamp); else sendText(label, ev.timeStamp);
      });
      pad.appendChild(b);
    }
  }
  let touched = false;
  const showPad = () => {
    const on = coarse.matches || touched;
    if (on) makePad();
    if (pad.classList.contains('on') !== on) { pad.classList.toggle('on', on); fit(); }
  };
  coarse.addEventListener('change', showPad);
  // A tap on the screen brings the row of keys, on any device.
  stage.addEventListener('pointerdown', (ev) => {
    if (ev.pointerType === 'touch' && !touched) { touched = true; showPad(); }
    setTimeout(focus, 0);
  });

  // ---- The beep ---------------------------------------------------------------

  let audio = null;
  function beep() {
    try {
      audio = audio || new (window.AudioContext || window.webkitAudioContext)();
      if (audio.state === 'suspended') audio.resume();
      const osc = audio.createOscillator(), gain = audio.createGain();
      osc.type = 'square';
      osc.frequency.value = 800;
      gain.gain.value = 0.1;
      osc.connect(gain).connect(audio.destination);
      osc.start();
      osc.stop(audio.currentTime + 0.15);
    } catch (e) { /* no sound where the browser allows none */ }
    stats.beeps++;
  }

  // ---- The record of the calculations -----------------------------------------
  // The program's own text and CSV of each (the same as the terminal build's
  // --record), kept in the page's storage across reloads; a heading for
  // each page session with a calculation.
  const STORE = 'kalip.record';
  const recordText = $('record-text'), recordNote = $('record-note');
  const printText = document.querySelector('#print pre');
  const showRecord = $('show-record');
  let session = null;  // this page's heading: { text, csv }, and whether it is stored
  let csvColumns = '';
  // Only what is a record entry is taken from the storage; the rest of it
  // is dropped. Null where the storage cannot be read at all.
  const isEntry = (e) => e !== null && typeof e === 'object' && (e.kind === 'heading' || e.kind === 'block') &&
    typeof e.text === 'string' && typeof e.csv === 'string';
  function loadRecord() {
    try {
      const raw = localStorage.getItem(STORE);
      if (raw === null) return { entries: [] };
      const r = JSON.parse(raw);
      return { entries: r !== null && typeof r === 'object' && Array.isArray(r.entries) ? r.entries.filter(isEntry) : [] };
    } catch (e) {
      return null;  // no storage, or not JSON
    }
  }
  let record = loadRecord() || { entries: [] };
  let saved = true;  // the storage holds all of `record`
  function saveRecord(r) {
    try {
      localStorage.setItem(STORE, JSON.stringify(r));
      saved = true;
    } catch (e) {
      saved = false;
    }
    return saved;
  }
  const blocks = () => record.entries.filter((e) => e.kind === 'block').length;
  const allText = () => record.entries.map((e) => e.text).join('');
  function showRecordText() {
    const text = allText();
    recordText.textContent = text;
    printText.textContent = text || 'Kayıt boş.\n';
    // The newest last in sight; a hidden panel has nothing to scroll (and
    // asking would lay the page out).
    if (panel.classList.contains('on')) recordText.scrollTop = recordText.scrollHeight;
    const n = blocks();
    showRecord.querySelector('.label').textContent = n ? 'Kayıt (' + n + ')' : 'Kayıt';
    if (!n) recordNote.textContent = 'Henüz hesap yok: her sonuç ekrana gelince buraya eklenir.';
  }
  // The record's 72 columns within the panel, however wide it is.
  function fitRecord() {
    if (!recordText.clientWidth) return;
    probe.font = `100px ${getComputedStyle(recordText).fontFamily}`;
    const adv = probe.measureText('M').width / 100;
    const room = recordText.clientWidth - 14;  // its padding and a scroll bar's edge
    recordText.style.fontSize = Math.max(7, Math.min(13, room / (73 * adv))) + 'px';
  }
  function addToRecord(text, csv) {
    // Read again first: another tab of the page may have added to it. What
    // the storage could not take stays in this page.
    const r = (saved && loadRecord()) || record;
    if (!session.stored) r.entries.push({ kind: 'heading', text: session.text, csv: session.csv });
    r.entries.push({ kind: 'block', text, csv });
    session.stored = true;
    record = r;
    recordNote.textContent = saveRecord(r) ? '' :
      'Tarayıcı kaydı saklayamıyor (depolama dolu ya da kapalı): indirip saklayın.';
    showRecordText();
  }
  window.addEventListener('storage', (ev) => {
    if (saved && (ev.key === STORE || ev.key === null)) {
      record = loadRecord() || record;
      showRecordText();
    }
  });
  const today = () => {
    const d = new Date();
    return d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' +
           String(d.getDate()).padStart(2, '0');
  };
  function download(name, text, type) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  // The copy goes through the copy event, so no element takes the focus.
  function copy(text) {
    let done = false;
    const onCopy = (ev) => {
      ev.clipboardData.setData('text/plain', text);
      ev.preventDefault();
      ev.stopImmediatePropagation();
      done = true;
    };
    document.addEventListener('copy', onCopy, true);
    try { document.execCommand('copy'); } catch (e) { /* refused: the clipboard API below */ }
    document.removeEventListener('copy', onCopy, true);
    if (done) return Promise.resolve();
    return navigator.clipboard ? navigator.clipboard.writeText(text) : Promise.reject(new Error());
  }
  let clearArmed = null;
  const clearButton = document.querySelector('#record-panel [data-do="clear"]');
  const RECORD_ACTIONS = {
    copy() {
      copy(allText())
        .then(() => { recordNote.textContent = 'Kayıt panoya kopyalandı.'; },
              () => { recordNote.textContent = 'Tarayıcı panoya kopyalamaya izin vermedi.'; });
    },
    text() { download('kalip-kayit-' + today() + '.txt', allText(), 'text/plain;charset=utf-8'); },
    csv() { download('kalip-kayit-' + today() + '.csv', csvColumns + record.entries.map((e) => e.csv).join(''),
                     'text/csv;charset=utf-8'); },
    print() { window.print(); },
    clear() {
      // Two clicks: a record is not lost to one slip of the mouse.
      if (!clearArmed) {
        clearButton.textContent = 'Silinsin mi? Yeniden tıklayın';
        clearArmed = setTimeout(() => { clearArmed = null; clearButton.textContent = 'Temizle'; }, 4000);
        return;
      }
      clearTimeout(clearArmed);
      clearArmed = null;
      clearButton.textContent = 'Temizle';
      record = { entries: [] };
      session.stored = false;
      saveRecord(record);
      showRecordText();
    },
  };
  document.querySelector('#record-panel .tools').addEventListener('click', (ev) => {
    const b = ev.target.closest('button');
    if (b && RECORD_ACTIONS[b.dataset.do]) RECORD_ACTIONS[b.dataset.do]();
    if (!byKeyboard) focus();
  });

  // ---- The material values: at a numeric prompt a click types one -------------

  const materials = $('materials'), materialsNote = $('materials-note');
  function setPrompt(on) {
    stats.prompt = !!on;
    materials.classList.toggle('prompt', stats.prompt);
    materialsNote.textContent = stats.prompt ? 'Tıklanan değer sorulan sayının yerine yazılır.'
      : 'Bir değeri yazmak için program bir sayı sorarken tıklayın.';
  }
  let materialList = null;
  function showMaterials(list) {
    materialList = null;
    const body = materials.tBodies[0];
    let kind = null;
    const cell = (tr, text) => { const td = tr.insertCell(); td.textContent = text; return td; };
    const value = (tr, v) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;
      b.className = 'value';
      b.textContent = v;
      tr.insertCell().appendChild(b);
    };
    for (const m of list) {
      if (m.kind !== kind) {
        kind = m.kind;
        const tr = body.insertRow();
        tr.className = 'kind';
        cell(tr, m.kind + ', ' + m.standard).colSpan = 5;
      }
      const tr = body.insertRow();
      cell(tr, m.name);
      cell(tr, m.tensile[0] + '–' + m.tensile[1]);
      value(tr, m.tensile[2]);
      cell(tr, m.shear[0] + '–' + m.shear[1]);
      value(tr, m.shear[2]);
    }
  }
  materials.addEventListener('click', (ev) => {
    const b = ev.target.closest('button.value');
    if (b && stats.prompt) {
      // The value takes the place of what the prompt holds: Esc empties the line.
      sendKey('Escape', 'Escape', 0, ev.timeStamp);
      sendText(b.textContent, ev.timeStamp);
    }
    if (!byKeyboard) focus();
  });

  // ---- The panels beside the screen, one at a time ---------------------------
  // Each button of the bar names its panel and the key that opens it; the
  // program never sees that key. Opened by its key, a panel takes the
  // keyboard (Tab moves in it, Esc or the key again closes it and gives the
  // keys back); opened by a click, the keys stay with the program.
  const panels = [...document.querySelectorAll('#bar button[data-panel]')]
    .map((button) => ({ button, section: $(button.dataset.panel), key: button.dataset.key }));
  let byKeyboard = false;
  const controls = (section) => section.querySelectorAll('button, pre, [tabindex]');
  function openPanel(p, keyboard) {
    const open = !!p;
    if (materialList) showMaterials(materialList);
    for (const q of panels) {
      q.section.classList.toggle('on', q === p);
      q.button.setAttribute('aria-expanded', String(q === p));
      for (const c of controls(q.section)) c.tabIndex = q === p && keyboard ? 0 : -1;
    }
    panel.classList.toggle('on', open);
    byKeyboard = open && keyboard;
    if (p && p.section.id === 'record-panel') recordText.scrollTop = recordText.scrollHeight;
    fit();
    if (byKeyboard) (p.section.querySelector('button, pre') || p.section).focus();
    else focus();
  }
  const current = () => panels.find((p) => p.section.classList.contains('on')) || null;
  function panelKey(ev) {
    const p = panels.find((q) => q.key === ev.key && !ev.ctrlKey && !ev.altKey && !ev.metaKey);
    if (!p) return false;
    ev.preventDefault();
    if (!ev.repeat) openPanel(current() === p && byKeyboard ? null : p, true);
    return true;
  }
  for (const p of panels) {
    p.button.addEventListener('click', () => openPanel(current() === p ? null : p, false));
  }
  panel.addEventListener('keydown', (ev) => {
    if (panelKey(ev)) return;
    if (ev.key === 'Escape') { ev.preventDefault(); openPanel(null, false); }
  });
  // The screen keeps the keyboard: beside it only a panel opened by its key
  // takes it.
  for (const el of [panel, $('bar'), pad]) {
    el.addEventListener('mousedown', (ev) => { if (!byKeyboard) ev.preventDefault(); });
  }
  document.addEventListener('focusin', (ev) => {
    if (byKeyboard && panel.contains(ev.target)) return;
    if (ev.target !== sink()) focus();
  });
  window.addEventListener('afterprint', () => { if (!byKeyboard) focus(); });
  window.addEventListener('focus', () => { if (!byKeyboard) focus(); });

  // ---- The program's host ---------------------------------------------------

  const ended = $('ended');
  const host = {
    frame,
    beep,
    take,
    wait(ms) {
      if (input.length > 0 || ms === 0) return Promise.resolve();
      // Every key is read and the program waits again: a key that changed
      // nothing on the screen has no frame to time.
      keyAt = -1;
      // What the program waits for, for tests: a key, or a key or the time.
      stats.waiting = ms < 0 ? 'key' : 'time';
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          wake = null;
          stats.waiting = '';
          resolve();
        };
        wake = done;
        if (ms > 0) timer = setTimeout(done, ms);
      });
    },
    recordStart(text, csv, columns) {
      session = { text, csv, stored: false };
      csvColumns = '\ufeff' + columns;  // the byte order mark: a spreadsheet reads UTF-8
    },
    record: addToRecord,
    result: announce,
    texts(opening, closing, reportEnd) {
      // A band shows 80 cells of its message, entering from the right.
      texts.bands = [opening, closing].map((m) => {
        const once = ' '.repeat(COLS) + m;
        return { message: m, cycle: once + once };
      });
      texts.reportEnd = reportEnd;
    },
    // Built once the opening screen is painted, or when its panel opens.
    materials(json) {
      materialList = JSON.parse(json);
      afterPaint(() => setTimeout(() => { if (materialList) showMaterials(materialList); }, 0));
    },
    prompt: setPrompt,
    ended(on, status) {
      stats.ended = !!on;
      stats.status = on ? status : null;
      if (!on) { stats.runs++; reported = false; }
      ended.classList.toggle('on', !!on);
      if (on) announce(ended.textContent);
    },
  };

  window.kalip = {
    screen,
    // Text as keys typed ahead, as a paste gives it.
    paste(text) { sendText(String(text)); },
    focus,
    stats,
  };
  showPad();
  try {
    showRecordText();
  } catch (e) { /* the program starts whatever the record holds */ }
  setPrompt(false);
  fit();
  focus();
  createKalip({
    host, print: () => {}, printErr: (s) => console.error(s),
    // The module page.html began to compile.
    instantiateWasm(imports, done) {
      window.kalipModule.then((m) => WebAssembly.instantiate(m, imports))
        .then((instance) => done(instance))
        .catch((e) => {
          ended.textContent = 'Program bu tarayıcıda başlatılamadı (' + e + ').';
          ended.classList.add('on');
          console.error('the program cannot start: ' + e);
        });
      return {};
    },
  });
})();
