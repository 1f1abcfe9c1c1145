// Compiles the program's module while the page is read on: it is in the
// page gzipped and in base64 (element #kalip-wasm). Where the browser has
// no DecompressionStream, a small inflate of its own unpacks it.
window.kalipModule = (() => {
  'use strict';
  // A gzip member's DEFLATE data, unpacked (RFC 1951).
  function inflate(data) {
    let pos = 10, bit = 0, n = 0, out = new Uint8Array(data.length * 4);
    const flags = data[3];
    if (flags & 4) pos += 2 + (data[pos] | data[pos + 1] << 8);
    if (flags & 8) while (data[pos++]);
    if (flags & 16) while (data[pos++]);
    if (flags & 2) pos += 2;
    const room = (k) => {
      if (n + k <= out.length) return;
      const grown = new Uint8Array(Math.max(out.length * 2, n + k));
      grown.set(out);
      out = grown;
    };
    const bits = (k) => {
      let v = 0;
      for (let i = 0; i < k; i++) {
        v |= ((data[pos] >> bit) & 1) << i;
        if (++bit === 8) { bit = 0; pos++; }
      }
      return v;
    };
    // A canonical Huffman code: the number of codes of each length, and the
    // symbols in code order.
    const code = (lengths) => {
      const count = new Uint16Array(16), offs = new Uint16Array(16), symbol = new Uint16Array(lengths.length);
      for (const l of lengths) count[l]++;
      count[0] = 0;
      for (let i = 1; i < 16; i++) offs[i] = offs[i - 1] + count[i - 1];
      lengths.forEach((l, s) => { if (l) symbol[offs[l]++] = s; });
      return { count, symbol };
    };
    const decode = (h) => {
      let c = 0, first = 0, index = 0;
      for (let len = 1; len < 16; len++) {
        c |= bits(1);
        const k = h.count[len];
        if (c - k < first) return h.symbol[index + (c - first)];
        index += k;
        first = (first + k) << 1;
        c <<= 1;
      }
      throw new Error('a broken module');
    };
    const LBASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
    const LEXT = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
    const DBASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049,
                   3073, 4097, 6145, 8193, 12289, 16385, 24577];
    const DEXT = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
    const ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
    const fixedLit = code([...Array(288)].map((_, i) => i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8));
    const fixedDist = code(Array(30).fill(5));
    let last;
    do {
      last = bits(1);
      const type = bits(2);
      if (type === 0) {
        if (bit) { bit = 0; pos++; }
        const len = data[pos] | data[pos + 1] << 8;
        pos += 4;
        room(len);
        out.set(data.subarray(pos, pos + len), n);
        n += len;
        pos += len;
        continue;
      }
      let lit = fixedLit, dist = fixedDist;
      if (type === 2) {
        const nlen = bits(5) + 257, ndist = bits(5) + 1, ncode = bits(4) + 4;
        const cl = Array(19).fill(0);
        for (let i = 0; i < ncode; i++) cl[ORDER[i]] = bits(3);
        const lengths = code(cl), all = [];
        while (all.length < nlen + ndist) {
          const s = decode(lengths);
          if (s < 16) all.push(s);
          else if (s === 16) for (let r = 3 + bits(2), p = all[all.length - 1]; r--;) all.push(p);
          else for (let r = s === 17 ? 3 + bits(3) : 11 + bits(7); r--;) all.push(0);
        }
        lit = code(all.slice(0, nlen));
        dist = code(all.slice(nlen));
      }
      for (;;) {
        const s = decode(lit);
        if (s === 256) break;
        if (s < 256) {
          room(1);
          out[n++] = s;
          continue;
        }
        const len = LBASE[s - 257] + bits(LEXT[s - 257]);
        const d = decode(dist), back = DBASE[d] + bits(DEXT[d]);
        room(len);
        for (let k = 0; k < len; k++, n++) out[n] = out[n - back];
      }
    } while (!last);
    return out.subarray(0, n);
  }

  const base64 = document.getElementById('kalip-wasm').textContent;
  const packed = () => {
    const text = atob(base64), a = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) a[i] = text.charCodeAt(i);
    return a;
  };
  // The browser decodes a data address and unpacks it off the page's
  // thread; where it cannot, the page does it itself.
  const unpacked = typeof DecompressionStream !== 'function' ? Promise.reject(new Error('no DecompressionStream'))
    : fetch('data:application/octet-stream;base64,' + base64)
      .then((r) => new Response(r.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
  return unpacked
    .catch(() => (typeof DecompressionStream === 'function'
      ? new Response(new Blob([packed()]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()
      : inflate(packed())))
    .then((b) => WebAssembly.compile(b));
})();
