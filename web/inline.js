// Writes the page with the program and the page's script inlined: one file
// that needs no server and no network.
//   node web/inline.js page.html kalip.js kalip.html
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const [template, program, output] = process.argv.slice(2);
const here = __dirname;
const read = (f) => fs.readFileSync(f, 'utf8');
// Inside a script element the text "</script" would end it early.
const script = (s) => s.replace(/<\/(script)/gi, '<\\/$1').replace(/\/\/# sourceMappingURL=.*$/gm, '');
// The module goes into an element of its own, gzipped, as base64: the page
// compiles it while the rest loads (loader.js), and the script is left
// small.
const glue = read(program);
const uri = /wasmBinaryFile="data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
const found = uri.exec(glue);
if (!found) throw new Error('no inlined module in ' + program);
const parts = {
  KALIP_WASM: zlib.gzipSync(Buffer.from(found[1], 'base64'), { level: 9 }).toString('base64'),
  LOADER_JS: script(read(path.join(here, 'loader.js'))),
  KALIP_JS: script(glue.replace(uri, 'wasmBinaryFile="data:application/octet-stream;base64,"')),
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
