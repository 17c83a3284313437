"use strict";
// Every fetch of the engine goes to the program's player:// scheme, for the movie it is for; the
// movie itself goes to the engine as a response made here.
(() => {
  const page = window.playerPage;

  // This engine cannot fetch() from custom schemes, and the page must not reach
  // the network anyway. So every fetch goes out as an XHR to our own scheme; the
  // program serves it (Ruffle's wasm, the movie, whatever the movie loads). A movie's
  // requests carry its number: the program serves only the playing movie's.
  const nativeFetch = window.fetch.bind(window);
  const routed = (url, movie) => {
    const u = new URL(url, document.baseURI);
    if (u.protocol === "player:") return u.href;
    return "player://app/get?m=" + movie + "&u=" + encodeURIComponent(u.href);
  };
  // Ruffle resolves a movie's relative addresses against its "base", fixed when an instance is
  // built, and instances are built before their movie is known. So all get this one base, and
  // what a movie asks for under it is taken relative to the playing movie's own address.
  const movieBase = "player://app/movie/";
  const MovieType = "application/x-shockwave-flash";
  // A movie fetched by the engine is asked for under an address with its number, so that the
  // fetch of a movie dropped before it started (the engine goes on with it) reaches nothing.
  const loadPrefix = "player://app/load/";
  // The warm-up's movie, fetched by the engine as a movie is, once.
  const rehearsalAddress = loadPrefix + "warm-up";
  let rehearsalMovie = null;
  // The reads under way, by movie: a dropped movie's end with it.
  const reads = new Map();
  const track = (xhr, owner) => {
    if (!owner) return;
    if (!reads.has(owner)) reads.set(owner, new Set());
    reads.get(owner).add(xhr);
    xhr.addEventListener("loadend", () => reads.get(owner)?.delete(xhr));
  };
  const abortReads = (owner) => {
    reads.get(owner)?.forEach((xhr) => xhr.abort());
    reads.delete(owner);
  };
  const responseOf = (body, href, status = 200, type = null) => {
    const response = new Response(body, { status, headers: { "Content-Type": type || "" } });
    // Ruffle takes the movie's own URL from the response.
    Object.defineProperty(response, "url", { value: href });
    return response;
  };
  // The movie's response to the engine, which reads it whole: handed its bytes as they are, not
  // copied into a body and out again, as the engine's own loading from bytes takes them.
  const movieResponse = (bytes, href, status = 200, type = MovieType) => {
    const response = responseOf(bytes, href, status, type);
    Object.defineProperty(response, "arrayBuffer", { value: () => Promise.resolve(bytes) });
    return response;
  };
  // A response for `href`, read through the program's scheme for `owner` (a movie's number) as
  // `type` ("arraybuffer" or "blob").
  const read = (href, owner, type = "arraybuffer") => new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", routed(href, owner));
    xhr.responseType = type;
    track(xhr, owner);
    xhr.onload = () => {
      const status = xhr.status || 200;
      if (status < 200 || status > 599) return reject(new TypeError("Failed to fetch"));
      resolve(responseOf(xhr.response, href, status, xhr.getResponseHeader("Content-Type")));
    };
    xhr.onerror = xhr.onabort = () => reject(new TypeError("Failed to fetch " + href));
    xhr.send();
  });
  // Ruffle's wasm is read from the start, while Ruffle's own script is still being compiled,
  // rather than once the first instance is built. It is the pinned Ruffle's build for engines
  // with the wasm extensions, which this one has (tools/ruffle/patch-ruffle.mjs checks the name);
  // should Ruffle ask for the other, this read is only wasted. Read as a blob, which the browser
  // side keeps, it holds up this thread less (docs/performance.md, "The player and its engine").
  const engineWasm = new URL("ruffle/826bb0938097485a2c9d.wasm", document.baseURI).href;
  let engineWasmRead = read(engineWasm, 0, "blob");
  engineWasmRead.catch(() => {}); // Ruffle's own fetch reports a failure
  window.fetch = (input, init) => {
    const url = typeof input === "string" || input instanceof URL ? String(input) : input.url;
    if (/^(data|blob):/.test(url)) return nativeFetch(input, init);
    let href = new URL(url, document.baseURI).href;
    if (href === engineWasm && engineWasmRead) {
      const early = engineWasmRead;
      engineWasmRead = null; // the engine reads its wasm once
      return early;
    }
    if (href === rehearsalAddress && rehearsalMovie) {
      const bytes = rehearsalMovie;
      rehearsalMovie = null;
      return Promise.resolve(movieResponse(bytes, new URL("warmup.swf", document.baseURI).href));
    }
    const playing = page.movie.playing;
    if (href.startsWith(loadPrefix)) {
      if (href !== loadPrefix + playing.number)
        return Promise.reject(new TypeError("Failed to fetch: movie dropped"));
      const url = playing.engineUrl;
      if (playing.file)
        return page.swf.engineMovie(playing.file).then((bytes) => movieResponse(bytes, url));
      return read(playing.url, playing.number).then(async (response) => response.ok
        ? movieResponse(await page.swf.engineMovie(await response.blob()), url, response.status,
          response.headers.get("Content-Type"))
        : response);
    }
    if (href.startsWith(movieBase) && playing.url)
      href = new URL(href.slice(movieBase.length), playing.url).href;
    return read(href, playing.number);
  };

  page.requests = {
    movieBase,
    routed,
    abortReads,
    // The address the engine fetches movie `number` from.
    loadAddress: (number) => loadPrefix + number,
    // The address the engine fetches the warm-up's `bytes` (an ArrayBuffer) from, once.
    rehearsal: (bytes) => {
      rehearsalMovie = bytes;
      return rehearsalAddress;
    },
  };
})();
