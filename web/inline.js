// Writes the page with the emulator, the program and the page's script
// inlined: one file that needs no server and no network.
'use strict';
const fs = require('fs');
const path = require('path');
const [template, program, output] = process.argv.slice(2);
const here = __dirname;
const xterm = path.join(here, 'node_modules/@xterm/xterm');
const read = (f) => fs.readFileSync(f, 'utf8');
// Inside a script element the text "</script" would end it early.
const script = (s) => s.replace(/<\/(script)/gi, '<\\/$1').replace(/\/\/# sourceMappingURL=.*$/gm, '');
const parts = {
  XTERM_CSS: read(path.join(xterm, 'css/xterm.css')).replace(/<\/(style)/gi, '<\\/$1'),
  XTERM_JS: script(read(path.join(xterm, 'lib/xterm.js'))),
  KALIP_JS: script(read(program)),
  PAGE_JS: script(read(path.join(here, 'page.js'))),
};
let page = read(template);
for (const [name, text] of Object.entries(parts)) {
  const mark = '/*@' + name + '@*/';
  if (!page.includes(mark)) throw new Error('the template has no ' + mark);
  page = page.split(mark).join(text);
}
fs.mkdirSync(path.dirname(output), { recursive: true });
fs.writeFileSync(output, page);
