// The page around the program: the terminal emulator, the keyboard, the
// clock the program's waits sleep on, the beep, the blinking cells, the
// scaling to the window and the digit keys of a phone.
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
                  status: null };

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
  term.focus();
  createKalip({ host, print: () => {}, printErr: (s) => console.error(s) });
})();
