"use strict";
// A movie rewritten before the engine gets it: inflated if zlib-compressed, and the Flash default
// fonts' names respelt in its tags.
(() => {
  const page = window.playerPage;

  // A movie compressed with zlib ("CWS") is inflated here, by the browser's own zlib, and goes to
  // the engine uncompressed ("FWS", its version and length kept): at start, before the engine has
  // optimised its own inflating, its wasm is slower at it, and the first frame waits for it.
  // Anything else, or anything unexpected on the way, goes to the engine as it came, for it to
  // judge.
  const movieBytes = async (file) => {
    const head = new Uint8Array(await file.slice(0, 8).arrayBuffer());
    const length = head.length === 8 ? new DataView(head.buffer).getUint32(4, true) : 0;
    if (String.fromCharCode(...head.subarray(0, 3)) !== "CWS" || length <= 8)
      return file.arrayBuffer();
    let movie = null;
    let at = 8;
    try {
      movie = new Uint8Array(length); // the length the header gives, as the engine takes it
      movie.set(head);
      movie[0] = "F".charCodeAt(0);
      const reader = file.slice(8).stream().pipeThrough(new DecompressionStream("deflate"))
        .getReader();
      while (true) {
        const { done, value } = await reader.read();
        if (done) break;
        if (at + value.length > length) { // more than the header gives
          reader.cancel();
          at = -1;
          break;
        }
        movie.set(value, at);
        at += value.length;
      }
    } catch {
      at = -1; // not one whole zlib stream, or no room for the length given
    }
    return at === length ? movie.buffer : file.arrayBuffer();
  };

  // Ruffle draws the Flash defaults _sans, _serif and _typewriter with a font of its own, which has
  // no Chinese, whatever the page maps them to. Spelt with a capital (_Sans) they are ordinary
  // names to it, which devicefonts.css maps (a family's name matches in any case). So a movie's
  // font tags, its text fields' HTML and its scripts have those names respelt, in place; a movie
  // still compressed (LZMA, or broken) is left as it is.
  const DefaultNames = ["_sans", "_serif", "_typewriter"].map((n) => new TextEncoder().encode(n));
  const Tag = {
    DefineFontInfo: 13, DefineFontInfo2: 62, DefineFont2: 48, DefineFont3: 75,
    DefineEditText: 37, DoAction: 12, DoInitAction: 59, DefineSprite: 39,
  };
  const isDefaultNameAt = (bytes, at, name) => name.every((b, i) => bytes[at + i] === b);
  const respell = (bytes, at) => (bytes[at + 1] = bytes[at + 1] - 0x20); // a-z to A-Z
  // Names as a whole string: between quotes in HTML, or NUL-ended in a script's strings.
  const respellQuoted = (bytes, from, to) => {
    const edge = (b) => b === 0 || b === 0x22 || b === 0x27;
    for (let at = from; at < to; ++at) {
      if (bytes[at] !== 0x5f || (at > from && !edge(bytes[at - 1]))) continue;
      const name = DefaultNames.find((n) => at + n.length < to && isDefaultNameAt(bytes, at, n));
      if (name && edge(bytes[at + name.length])) respell(bytes, at);
    }
  };
  const respellTags = (bytes, from, to) => {
    const view = new DataView(bytes.buffer, bytes.byteOffset);
    let at = from;
    while (at + 2 <= to) {
      const head = view.getUint16(at, true);
      const code = head >> 6;
      let length = head & 0x3f;
      at += 2;
      if (length === 0x3f) {
        if (at + 4 > to) return;
        length = view.getUint32(at, true);
        at += 4;
      }
      const end = at + length;
      if (end > to) return;
      if (code === Tag.DefineFont2 || code === Tag.DefineFont3 || code === Tag.DefineFontInfo ||
          code === Tag.DefineFontInfo2) {
        const nameAt = at + (code === Tag.DefineFontInfo || code === Tag.DefineFontInfo2 ? 3 : 5);
        const nameLength = bytes[nameAt - 1];
        const name = DefaultNames.find((n) => (nameLength === n.length ||
          (nameLength === n.length + 1 && bytes[nameAt + n.length] === 0)) &&
          nameAt + n.length <= end && isDefaultNameAt(bytes, nameAt, n));
        if (name) respell(bytes, nameAt);
      } else if (code === Tag.DefineEditText || code === Tag.DoAction ||
                 code === Tag.DoInitAction) {
        respellQuoted(bytes, at, end);
      } else if (code === Tag.DefineSprite) {
        respellTags(bytes, at + 4, end);
      }
      at = end;
    }
  };
  const respellDefaultFonts = (bytes) => {
    if (bytes.length < 9 || String.fromCharCode(...bytes.subarray(0, 3)) !== "FWS") return;
    const rectBytes = Math.ceil((5 + 4 * (bytes[8] >> 3)) / 8);
    respellTags(bytes, 8 + rectBytes + 4, bytes.length);
  };
  // The movie as the engine gets it.
  const engineMovie = async (file) => {
    const buffer = await movieBytes(file);
    respellDefaultFonts(new Uint8Array(buffer));
    return buffer;
  };

  page.swf = { engineMovie };
})();
