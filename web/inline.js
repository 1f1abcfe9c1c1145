// Writes the page with the program and the page's script inlined: one file
// that needs no server and no network.
'use strict';
const fs = require('fs');
const path = require('path');
const [template, program, output] = process.argv.slice(2);
const here = __dirname;
const read = (f) => fs.readFileSync(f, 'utf8');
// Inside a script element the text "</script" would end it early.
const script = (s) => s.replace(/<\/(script)/gi, '<\\/$1').replace(/\/\/# sourceMappingURL=.*$/gm, '');
const parts = {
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
