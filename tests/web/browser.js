// Headless Chromium (or Firefox ESR) for the page's test, benchmark and picture.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

// Chromium by default; KALIP_BROWSER=firefox takes Firefox ESR, driven
// over WebDriver BiDi.
const KIND = process.env.KALIP_BROWSER || 'chromium';

async function launch(puppeteer, extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `kalip-${KIND}-`));
  let browser;
  if (KIND === 'firefox') {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true, userDataDir: profile, args: extra,
    });
  } else {
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, ...extra];
    // The sandbox cannot start as root; as anyone else it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try { await close(); } finally { fs.rmSync(profile, { recursive: true, force: true }); }
  };
  return browser;
}

// The 25 rows the page shows, read back from its own elements.
function rowsOf(page) {
  return page.evaluate(() => window.kalip.screen().text);
}

module.exports = { launch, rowsOf, KIND };
