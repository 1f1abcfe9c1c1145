// Figures of the browser page, beside another build of it: the size, cold
// loads to the opening screen painted (each page's own stats.firstPaintAt)
// at 1x, 4x and 8x CPU, interleaved, and a key's time from its event to the
// painted frame at 1x and 4x.
//   node bench/web_bench.js PAGE [BASE_PAGE [BASE_NAME]]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, '../web/node_modules/puppeteer-core'));
const { launch } = require('../tests/web/browser');

const [pagePath, basePath, baseName = 'base'] = process.argv.slice(2);
const LOADS = 9, KEYS = 100, RATES = [1, 4, 8], KEY_RATES = [1, 4];

const median = (a) => quantile(a, 0.5);
function quantile(values, q) {
  const a = [...values].sort((x, y) => x - y);
  return a[Math.min(a.length - 1, Math.ceil(q * a.length) - 1)];
}
const ms = (v) => v.toFixed(1) + ' ms';

// A fresh profile's page (nothing cached) at `rate` times slower CPU.
async function coldPage(browser, rate) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  return { page, close: () => context.close() };
}

async function coldLoad(browser, file, rate) {
  const { page, close } = await coldPage(browser, rate);
  try {
    await page.goto('file://' + path.resolve(file));
    await page.waitForFunction(() => window.kalip && window.kalip.stats.firstPaintAt > 0, { timeout: 60000 });
    return await page.evaluate(() => window.kalip.stats.firstPaintAt);
  } finally {
    await close();
  }
}

// Keys typed into a prompt, each echoed by one frame: from the key's event
// to the paint of that frame, by the page's own figure
// (stats.paintLatencies) and measured the same way on any page: from the
// key event to the paint after the page's elements next changed.
const SAME_WAY = () => {
  window.keyPaints = [];
  let at = -1;
  window.addEventListener('keydown', (e) => { if (at < 0) at = e.timeStamp; }, true);
  new MutationObserver(() => {
    if (at < 0) return;
    const t = at;
    at = -1;
    requestAnimationFrame(() => {
      const ch = new MessageChannel();
      ch.port1.onmessage = () => window.keyPaints.push(performance.now() - t);
      ch.port2.postMessage(0);
    });
  }).observe(document, { subtree: true, childList: true, characterData: true });
};
async function keyLatency(browser, file, rate) {
  const { page, close } = await coldPage(browser, rate);
  try {
    await page.evaluateOnNewDocument(SAME_WAY);
    await page.goto('file://' + path.resolve(file));
    await page.waitForFunction(() => window.kalip && window.kalip.stats.waiting !== '', { timeout: 60000 });
    for (const k of 'x21') {
      await page.keyboard.type(k);
      await page.waitForFunction(() => window.kalip.stats.waiting === 'key', { timeout: 60000 });
    }
    await page.evaluate(() => { window.kalip.stats.paintLatencies = []; window.keyPaints = []; });
    for (let i = 0; i < KEYS; i++) {
      if (i < KEYS / 2) await page.keyboard.type(String(i % 10));
      else await page.keyboard.press('Backspace');
      await page.waitForFunction((n) => window.kalip.stats.paintLatencies.length >= n && window.keyPaints.length >= n,
        { timeout: 60000 }, i + 1);
    }
    // The frame interval, for the target of one frame plus 5 ms.
    const frame = await page.evaluate(() => new Promise((resolve) => {
      const t = [];
      const step = (now) => { t.push(now); if (t.length < 31) requestAnimationFrame(step); else resolve((t[30] - t[0]) / 30); };
      requestAnimationFrame(step);
    }));
    return { latencies: await page.evaluate(() => window.kalip.stats.paintLatencies),
             sameWay: await page.evaluate(() => window.keyPaints), frame };
  } finally {
    await close();
  }
}

async function main() {
  const pages = [['this', pagePath]];
  if (basePath) pages.push([baseName, basePath]);
  for (const [name, file] of pages) {
    const bytes = fs.readFileSync(file);
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`page size (${name}): ${(bytes.length / 1024).toFixed(1)} KB, gzip -9 ${(gz / 1024).toFixed(1)} KB`);
  }
  const browser = await launch(puppeteer);
  try {
    for (const rate of RATES) {
      const times = pages.map(() => []);
      for (let i = 0; i < LOADS; i++) {
        for (const [k, [, file]] of pages.entries()) times[k].push(await coldLoad(browser, file, rate));
      }
      const line = pages.map(([name], k) => `${name} ${ms(median(times[k]))}`).join(', ');
      const ratio = basePath ? `, ratio ${(median(times[0]) / median(times[1])).toFixed(2)}` : '';
      console.log(`opening screen painted, ${rate}x CPU (median of ${LOADS} cold loads): ${line}${ratio}`);
    }
    for (const rate of KEY_RATES) {
      for (const [name, file] of pages) {
        const { latencies, sameWay, frame } = await keyLatency(browser, file, rate);
        console.log(`key to painted frame, ${rate}x CPU (${name}, ${sameWay.length} keys): median ${ms(median(sameWay))}, ` +
                    `p99 ${ms(quantile(sameWay, 0.99))}; the page's own figure: median ${ms(median(latencies))}, ` +
                    `p99 ${ms(quantile(latencies, 0.99))} (a frame is ${ms(frame)})`);
      }
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
