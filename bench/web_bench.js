// Figures of the browser page: its size, the time from load to the opening
// screen, and the time from a key to the frame it causes.
//   node bench/web_bench.js [build/web/kalip.html]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, '../web/node_modules/puppeteer-core'));
const { launch, rowsOf } = require('../tests/web/browser');

const page_path = path.resolve(process.argv[2] || 'build/web/kalip.html');
const LOADS = 15, KEYS = 200;

const median = (a) => quantile(a, 0.5);
function quantile(values, q) {
  const a = [...values].sort((x, y) => x - y);
  return a[Math.min(a.length - 1, Math.ceil(q * a.length) - 1)];
}
const ms = (v) => v.toFixed(2) + ' ms';

async function main() {
  const bytes = fs.readFileSync(page_path);
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`page: ${(bytes.length / 1024).toFixed(1)} KB, gzip -9 ${(gz / 1024).toFixed(1)} KB`);

  const browser = await launch(puppeteer);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 700 });
    // From the start of navigation to the opening screen: parsed by the
    // emulator, and the next animation frame, in which it is drawn.
    const parsed = [], painted = [];
    for (let i = 0; i < LOADS; i++) {
      await page.goto('file://' + page_path);
      await page.waitForFunction(() => window.kalip && window.kalip.stats.firstPaintAt > 0);
      const s = await page.evaluate(() => window.kalip.stats);
      parsed.push(s.firstFrameAt);
      painted.push(s.firstPaintAt);
    }
    const banner = (await rowsOf(page))[19];
    if (!banner.includes('DEVAM')) throw new Error('no opening screen: ' + banner);
    console.log(`load to opening screen (${LOADS} loads): parsed median ${ms(median(parsed))}, ` +
                `drawn median ${ms(median(painted))}, max ${ms(Math.max(...painted))}`);

    // Keys typed into a prompt, each echoed by one frame: from the key's
    // bytes reaching the page to the frame parsed by the emulator, and to
    // the animation frame that draws it.
    await page.keyboard.type('x');
    await page.keyboard.type('2');
    await page.keyboard.type('1');
    await page.waitForFunction(() => window.kalip.stats.waiting === 'key');
    await page.evaluate(() => { window.kalip.stats.latencies = []; window.kalip.stats.paintLatencies = []; });
    for (let i = 0; i < KEYS; i++) {
      const want = i + 1;
      if (i < KEYS / 2) await page.keyboard.type(String(i % 10));
      else await page.keyboard.press('Backspace');
      await page.waitForFunction((n) => window.kalip.stats.paintLatencies.length >= n, {}, want);
    }
    const s = await page.evaluate(() => window.kalip.stats);
    console.log(`key to frame (${s.latencies.length} keys): parsed median ${ms(median(s.latencies))}, ` +
                `p99 ${ms(quantile(s.latencies, 0.99))}`);
    console.log(`key to drawn frame (${s.paintLatencies.length} keys): median ${ms(median(s.paintLatencies))}, ` +
                `p99 ${ms(quantile(s.paintLatencies, 0.99))}`);
  } finally {
    await browser.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
