// The picture of the page for the README: a result screen with the record
// beside it, in headless Chromium.
//   node web/picture.js build/web/kalip.html doc/pictures/web.png
'use strict';
const path = require('path');
const puppeteer = require(path.join(__dirname, 'node_modules/puppeteer-core'));
const { launch, rowsOf } = require('../tests/web/browser');

async function main() {
  const [pagePath, out] = process.argv.slice(2);
  const browser = await launch(puppeteer);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1200, height: 560 });
    // A record of this calculation only.
    await page.goto('file://' + path.resolve(pagePath));
    await page.evaluate(() => localStorage.removeItem('kalip.record'));
    await page.goto('file://' + path.resolve(pagePath));
    await page.waitForFunction(() => window.kalip && window.kalip.stats.waiting !== '');
    for (const keys of ['x', '2', '1']) {
      await page.keyboard.type(keys);
      await page.waitForFunction(() => window.kalip.stats.waiting === 'key');
    }
    for (const v of ['10', '20', '30', '0', '0', '60', '2', '40']) {
      await page.keyboard.type(v);
      await page.keyboard.press('Enter');
    }
    await page.waitForFunction(() => window.kalip.stats.waiting === 'time');
    const rows = await rowsOf(page);
    if (!rows.some((r) => r.includes('2112'))) throw new Error('no result on the screen:\n' + rows.join('\n'));
    await page.click('#show-record');
    await page.mouse.move(0, 0);
    await page.screenshot({ path: out });
  } finally {
    await browser.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
