// The page around the program: the terminal emulator, the keyboard, the
// clock the program's waits sleep on, the beep, the blinking cells, the
// scaling to the window, the digit keys of a phone, and beside the screen
// the record of the calculations and the table of material values.
(function () {
  'use strict';
  const COLS = 80, ROWS = 25;
  const encoder = new TextEncoder();
  const term = new Terminal({
    cols: COLS, rows: ROWS, scrollback: 0, convertEol: false,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, "Courier New", monospace',
    fontSize: 20, lineHeight: 1, letterSpacing: 0, cursorBlink: true,
    cursorStyle: 'underline', customGlyphs: true, allowProposedApi: false,
    theme: { background: '#000055', foreground: '#aaaaaa', cursor: '#aaaaaa' },
  });
  term.open(document.getElementById('term'));

  // What the program reads: bytes as a terminal would send them.
  const input = [];
  let inputBytes = 0;
  let wake = null;
  let keyAt = -1;  // when the oldest key not yet shown was given
  let keyDownAt = -1;  // the time stamp of the last key event
  const stats = { loadedAt: performance.now(), firstFrameAt: -1, firstPaintAt: -1,
                  latencies: [], paintLatencies: [],
                  frames: 0, ended: false, runs: 0, waiting: '',
                  // The terminal build's exit status for how the last run
                  // ended; null while a run goes on.
                  status: null,
                  // The program waits at a numeric prompt.
                  prompt: false };

  function send(bytes) {
    if (bytes.length === 0) return;
    input.push(bytes);
    inputBytes += bytes.length;
    // Latency counts from the key's event where there was one.
    if (keyAt < 0) keyAt = keyDownAt >= 0 ? keyDownAt : performance.now();
    keyDownAt = -1;
    if (wake) { const w = wake; wake = null; w(); }
  }
  const sendText = (s) => send(encoder.encode(s));

  // Keys that give no text: the sequence of the keyboard protocol for the
  // key pressed alone, which ends a result wait as on a terminal.
  const ESC_KEY = '\x1b[27u';
  const PROTOCOL_KEYS = {
    ShiftLeft: 57441, ControlLeft: 57442, AltLeft: 57443, MetaLeft: 57444,
    ShiftRight: 57447, ControlRight: 57448, AltRight: 57449, MetaRight: 57450,
    CapsLock: 57358, ScrollLock: 57359, NumLock: 57360,
  };
  term.attachCustomKeyEventHandler((ev) => {
    if (ev.type !== 'keydown') return true;
    keyDownAt = ev.timeStamp;
    const code = PROTOCOL_KEYS[ev.code];
    if (code !== undefined) {
      if (!ev.repeat) sendText('\x1b[' + code + 'u');
      return false;
    }
    if (ev.key === 'Escape') {
      // The program reads the keyboard protocol, where a lone ESC byte only
      // begins a sequence: the Esc key is its own report.
      const mods = 1 + (ev.shiftKey ? 1 : 0) + (ev.altKey ? 2 : 0) + (ev.ctrlKey ? 4 : 0);
      sendText(mods > 1 ? '\x1b[27;' + mods + 'u' : ESC_KEY);
      ev.preventDefault();
      return false;
    }
    if (ev.code === 'Pause') {  // Ctrl+Pause is Ctrl+Break
      sendText(ev.ctrlKey ? '\x1b[57362;5u' : '\x1b[57362u');
      ev.preventDefault();
      return false;
    }
    return true;
  });
  term.onData(sendText);
  term.onBinary((s) => send(Uint8Array.from(s, (c) => c.charCodeAt(0) & 0xff)));

  // Cells with the blink attribute: the emulator draws them steady, so the
  // page covers them with their background colour every other half second.
  const blinkLayer = document.getElementById('blink');
  let blinkKey = '';
  function cellSize() {
    const screen = document.querySelector('#term .xterm-screen');
    return { w: screen.clientWidth / COLS, h: screen.clientHeight / ROWS };
  }
  function updateBlink() {
    const buf = term.buffer.active;
    const runs = [];
    const cell = buf.getNullCell();
    for (let y = 0; y < ROWS; y++) {
      const line = buf.getLine(buf.viewportY + y);
      if (!line) continue;
      let start = -1, bg = 0;
      for (let x = 0; x <= COLS; x++) {
        const c = x < COLS ? line.getCell(x, cell) : null;
        const on = c && c.isBlink() && c.getChars() !== '' && c.getChars() !== ' ';
        const colour = on ? (c.isBgRGB() ? c.getBgColor() : -1 - c.getBgColor()) : 0;
        if (start >= 0 && (!on || colour !== bg)) { runs.push([y, start, x - start, bg]); start = -1; }
        if (on && start < 0) { start = x; bg = colour; }
      }
    }
    const key = JSON.stringify(runs);
    if (key === blinkKey) return;
    blinkKey = key;
    const { w, h } = cellSize();
    blinkLayer.replaceChildren(...runs.map(([y, x, n, bg]) => {
      const d = document.createElement('div');
      d.style.left = (x * w) + 'px';
      d.style.top = (y * h) + 'px';
      d.style.width = (n * w) + 'px';
      d.style.height = h + 'px';
      d.style.background = bg >= 0 ? '#' + bg.toString(16).padStart(6, '0') : '#000055';
      return d;
    }));
  }

  // The 80 x 25 screen, its proportions kept, as large as the window allows.
  const stage = document.getElementById('stage');
  const box = document.getElementById('box');
  function fit() {
    const w = box.scrollWidth, h = box.scrollHeight;
    if (!w || !h) return;
    const s = Math.min(stage.clientWidth / w, stage.clientHeight / h);
    box.style.transform = 'translate(' + ((stage.clientWidth - w * s) / 2) + 'px,' +
                          ((stage.clientHeight - h * s) / 2) + 'px) scale(' + s + ')';
  }
  window.addEventListener('resize', fit);

  // A phone has no keyboard for a terminal: a row of the keys the program needs.
  const pad = document.getElementById('pad');
  const PAD = [['1'], ['2'], ['3'], ['4'], ['5'], ['6'], ['7'], ['8'], ['9'], ['0'],
               ['.'], ['-'], ['⌫', '\x7f'], ['Esc', ESC_KEY], ['Enter', '\r']];
  for (const [label, bytes] of PAD) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('pointerdown', (ev) => { ev.preventDefault(); sendText(bytes || label); });
    pad.appendChild(b);
  }
  const coarse = window.matchMedia('(pointer: coarse)');
  const showPad = () => { pad.classList.toggle('on', coarse.matches); fit(); };
  coarse.addEventListener('change', showPad);
  new ResizeObserver(fit).observe(stage);

  // The beep: a short tone.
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
    stats.beeps = (stats.beeps || 0) + 1;
  }

  // The record of the calculations: the program's own text and CSV of each
  // (the same as the terminal build's --record), kept in the page's storage
  // across reloads; a heading for each page session with a calculation.
  const STORE = 'kalip.record';
  const recordText = document.getElementById('record-text');
  const recordNote = document.getElementById('record-note');
  const printText = document.getElementById('print');
  const showRecord = document.getElementById('show-record');
  let session = null;  // this page's heading: { text, csv }, and whether it is stored
  let csvColumns = '';
  // What the storage holds; null where there is none to read.
  function loadRecord() {
    try {
      const raw = localStorage.getItem(STORE);
      if (raw === null) return { entries: [] };
      const r = JSON.parse(raw);
      if (r && Array.isArray(r.entries)) return r;
    } catch (e) { /* no storage, or not ours */ }
    return null;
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
  function showRecordText() {
    const text = record.entries.map((e) => e.text).join('');
    recordText.textContent = text;
    printText.textContent = text || 'Kayıt boş.\n';
    recordText.scrollTop = recordText.scrollHeight;
    const n = blocks();
    showRecord.textContent = n ? 'Kayıt (' + n + ')' : 'Kayıt';
    if (!n) recordNote.textContent = 'Henüz hesap yok: her sonuç ekrana gelince buraya eklenir.';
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
      copy(record.entries.map((e) => e.text).join(''))
        .then(() => { recordNote.textContent = 'Kayıt panoya kopyalandı.'; },
              () => { recordNote.textContent = 'Tarayıcı panoya kopyalamaya izin vermedi.'; });
    },
    text() { download('kalip-kayit-' + today() + '.txt', record.entries.map((e) => e.text).join(''),
                      'text/plain;charset=utf-8'); },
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
    term.focus();
  });

  // The material values: at a numeric prompt a click types one, as keys.
  const materials = document.getElementById('materials');
  const materialsNote = document.getElementById('materials-note');
  function setPrompt(on) {
    stats.prompt = !!on;
    materials.classList.toggle('prompt', stats.prompt);
    materialsNote.textContent = stats.prompt ? 'Tıklanan değer sorulan sayıya yazılır.'
      : 'Bir değeri yazmak için program bir sayı sorarken tıklayın.';
  }
  function showMaterials(list) {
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
    if (b && stats.prompt) sendText(b.textContent);
    term.focus();
  });

  // The panels beside the screen, one at a time.
  const panel = document.getElementById('panel');
  const PANELS = [[showRecord, document.getElementById('record-panel')],
                  [document.getElementById('show-materials'), document.getElementById('materials-panel')]];
  for (const [button, section] of PANELS) {
    button.addEventListener('click', () => {
      const open = !section.classList.contains('on');
      for (const [b, s] of PANELS) {
        s.classList.toggle('on', open && s === section);
        b.setAttribute('aria-pressed', String(open && s === section));
      }
      panel.classList.toggle('on', open);
      if (open && section.id === 'record-panel') recordText.scrollTop = recordText.scrollHeight;
      fit();
      term.focus();
    });
  }
  // The screen keeps the keyboard: nothing beside it takes the focus.
  for (const el of [panel, document.getElementById('bar')]) {
    el.addEventListener('mousedown', (ev) => ev.preventDefault());
  }
  document.addEventListener('focusin', (ev) => {
    if (!document.getElementById('term').contains(ev.target)) term.focus();
  });
  window.addEventListener('afterprint', () => term.focus());

  const ended = document.getElementById('ended');
  const host = {
    write(bytes) {
      const at = keyAt;
      keyAt = -1;
      term.write(bytes, () => {
        stats.frames++;
        const now = performance.now();
        if (stats.firstFrameAt < 0) {
          stats.firstFrameAt = now;
          requestAnimationFrame(() => { stats.firstPaintAt = performance.now(); });
        }
        if (at >= 0) {
          stats.latencies.push(now - at);
          requestAnimationFrame(() => stats.paintLatencies.push(performance.now() - at));
        }
        updateBlink();
      });
    },
    beep,
    take(dest) {
      let n = 0;
      while (input.length && n < dest.length) {
        const head = input[0];
        const k = Math.min(head.length, dest.length - n);
        dest.set(head.subarray(0, k), n);
        n += k;
        if (k === head.length) input.shift(); else input[0] = head.subarray(k);
      }
      inputBytes -= n;
      return n;
    },
    wait(ms) {
      if (inputBytes > 0 || ms === 0) return Promise.resolve();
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
    materials(json) { showMaterials(JSON.parse(json)); },
    prompt: setPrompt,
    ended(on, status) {
      stats.ended = !!on;
      stats.status = on ? status : null;
      if (!on) stats.runs++;
      ended.classList.toggle('on', !!on);
    },
  };

  // Keys go to the emulator wherever the page was clicked.
  stage.addEventListener('mousedown', () => setTimeout(() => term.focus(), 0));
  window.addEventListener('focus', () => term.focus());

  window.kalip = { term, stats, send: sendText };
  showPad();
  showRecordText();
  setPrompt(false);
  term.focus();
  createKalip({ host, print: () => {}, printErr: (s) => console.error(s) });
})();
