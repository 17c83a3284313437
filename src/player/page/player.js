"use strict";
(() => {
  // What the page and the program say to each other; the program's PageMessage names the same.
  const Prefix = "@@player:";
  const Message = {
    Ready: "ready", Prepared: "prepared", Started: "started", FirstFrame: "firstframe", Error: "error",
    Resized: "resized", Saved: "saved",
  };
  // `movie` is the number the program gave the movie the message is about; 0 for the page's own.
  const report = (what, movie = 0, detail = undefined) =>
    console.info(Prefix + what + " " + movie + (detail === undefined ? "" : " " + detail));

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
  let movie = 0; // the playing movie's number, 0 for none
  let movieUrl = null;  // the playing movie's own address, which its relative loads start from
  let engineUrl = null; // the address the engine knows it by, which its saves belong to
  let movieFile = null; // its bytes if the program handed them over, else it is read from movieUrl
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
    if (href.startsWith(loadPrefix)) {
      if (href !== loadPrefix + movie) return Promise.reject(new TypeError("Failed to fetch: movie dropped"));
      const url = engineUrl;
      if (movieFile) return engineMovie(movieFile).then((bytes) => movieResponse(bytes, url));
      return read(movieUrl, movie).then(async (response) => response.ok
        ? movieResponse(await engineMovie(await response.blob()), url, response.status,
          response.headers.get("Content-Type"))
        : response);
    }
    if (href.startsWith(movieBase) && movieUrl) href = new URL(href.slice(movieBase.length), movieUrl).href;
    return read(href, movie);
  };

  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    autoplay: "on",
    unmuteOverlay: "hidden",
    splashScreen: false,
    warnOnUnsupportedContent: false,
    contextMenu: "on",
    allowFullscreen: false,
    allowScriptAccess: false,
    allowNetworking: "all",
    openUrlMode: "allow",      // the program decides what really opens
    upgradeToHttps: false,
    backgroundColor: null,     // the movie's own
    letterbox: "off",          // off-stage area keeps the background colour, no black bars
    quality: "high",
    scale: "showAll",
    wmode: "window",
    logLevel: "error",
    showSwfDownload: false,
    publicPath: "ruffle/",
    base: movieBase,
    // Ruffle's plain "webgl" renderer draws no filters or blend modes; this one does.
    preferredRenderer: "wgpu-webgl",
    // Device text (a font named, no glyphs embedded) is drawn with the browser's fonts, which
    // devicefonts.css maps every name to; Ruffle's own has no Chinese. The Flash defaults go by
    // their own names there too.
    deviceFontRenderer: "canvas",
    defaultFonts: { sans: ["_sans"], serif: ["_serif"], typewriter: ["_typewriter"] },
  };
  // A face is drawn only once loaded, and the engine keeps each glyph as first drawn: all are
  // loaded before any movie plays. One the machine lacks draws as the page's standard font.
  const fontsLoaded = Promise.all([...document.fonts].map((face) => face.load().catch(() => {})));

  // Ruffle offers no switch for these; nothing of it may ever show in our player.
  const hiddenChrome =
    "#panic, #message-overlay, #splash-screen, #unmute-overlay { display: none !important; }";

  let current = null; // the element playing a movie
  let next = null;    // an element whose instance is built (or being built) for the next movie

  const makePlayer = () => {
    const p = window.RufflePlayer.newest().createPlayer();
    const style = document.createElement("style");
    style.textContent = hiddenChrome;
    p.shadowRoot.appendChild(style);
    // Ruffle opens this on mouse-over when the GPU is a software one. Merely hiding
    // it is not enough: while it is "open" Ruffle refuses to show its context menu.
    p.shadowRoot.getElementById("hardware-acceleration-modal")?.remove();
    // A failed movie shows Ruffle's error panel (hidden above); tell the program instead.
    new MutationObserver(() => {
      // Only the playing movie's failure counts: a dropped one's is of no interest.
      if (p.shadowRoot.querySelector("#panic, #message-overlay") && !p.failed && p === current) {
        p.failed = true;
        report(Message.Error, p.movie,
          p.shadowRoot.querySelector("#panic-title, .message")?.textContent ?? "");
      }
    }).observe(p.shadowRoot, { childList: true, subtree: true });
    return p;
  };

  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  const release = (p) => {
    p.remove(); // Ruffle destroys the instance (and its sound) when detached
    // A finished movie's engine memory is otherwise freed only when the page needs room.
    if (window.gc) setTimeout(() => window.gc(), 0);
  };

  const dropMovie = () => {
    abortReads(movie);
    movie = 0;
    if (current) release(current); // the engine flushes its saves as it goes
    current = movieUrl = engineUrl = movieFile = null;
    playerSaves.end();
  };

  // The window going full screen and back. Without a GPU, the engine takes a while to draw its
  // first frame at a new size, and the page shows nothing at that size until it has. So for a
  // moment the picture the engine has is scaled to the stage's new size and place, with the page
  // around it in the movie's background colour; then the engine draws at the new size. The moment
  // is long enough for the scaled picture to reach the screen first: released sooner, the
  // engine's frame held it up.
  const HeldMs = 300;
  const viewport = () => ({ width: innerWidth, height: innerHeight });
  let drawnAt = viewport(); // the size the playing movie is drawn at
  let held = null;          // the element held at that size, if any
  const heldStyle = ["position", "left", "top", "width", "height", "transform"];
  const releaseHeld = () => {
    heldStyle.forEach((property) => held?.style.removeProperty(property));
    document.body.style.removeProperty("background");
    held = null;
    drawnAt = viewport();
  };
  // The program shows the window at a new size once the web view has a frame the page drew at
  // that size: until then the view has the engine's last frame in a corner of the new size, the
  // rest empty. The page says when it has drawn at the new size, and that frame has a column at
  // its right edge in the page's background colour with the two lowest bits of red, green and
  // blue set to 1, 2 and 3, which no eye tells apart and the program looks for in the view's
  // renderings (SizeHandover::lookForNewSize): the word and the frames reach the program apart. The
  // column stays until the program has seen it, or given up.
  const mark = document.createElement("div");
  mark.style.cssText = "position: fixed; right: 0; top: 0; width: 1px; height: 100%; " +
    "z-index: 2147483647; pointer-events: none; display: none";
  window.playerSizeShown = () => (mark.style.display = "none");
  const showMark = (background) => {
    const rgb = Number.parseInt(/^#([0-9a-f]{6})$/i.exec(background ?? "")?.[1] ?? "0", 16);
    const channel = (shift, low) => ((rgb >> shift) & 0xfc) | low;
    mark.style.background = `rgb(${channel(16, 1)}, ${channel(8, 2)}, ${channel(0, 3)})`;
    mark.style.display = "block";
    if (!mark.isConnected) document.body.appendChild(mark);
  };
  window.addEventListener("resize", () => {
    // Told one animation frame on, once the frame with what this handler sets is on its way to
    // the web view: the program then renders the view and looks for the mark, and again with
    // each frame that comes in until the mark is there.
    requestAnimationFrame(() => report(Message.Resized));
    const stage = current?.ruffle().metadata;
    if (!stage?.width || !stage?.height || (held && held !== current)) {
      releaseHeld();
      showMark(null);
      return;
    }
    const now = viewport();
    const fit = (box) => Math.min(box.width / stage.width, box.height / stage.height);
    held = current;
    Object.assign(held.style, {
      position: "absolute",
      left: (now.width - drawnAt.width) / 2 + "px",
      top: (now.height - drawnAt.height) / 2 + "px",
      width: drawnAt.width + "px",
      height: drawnAt.height + "px",
      transform: `scale(${fit(now) / fit(drawnAt)})`,
    });
    if (stage.backgroundColor)
      document.body.style.background = stage.backgroundColor;
    showMark(stage.backgroundColor);
    // The engine sees its new size on its next tick.
    const p = held;
    setTimeout(() => {
      if (held === p) releaseHeld();
    }, HeldMs);
  });

  // Leaves no movie and no prepared instance: one prepared after this takes the settings of
  // RufflePlayer.config as they are then.
  window.playerStop = () => {
    stopFileRead();
    dropMovie();
    next?.remove();
    next = null;
  };

  // Builds the next movie's engine instance and renderer, hidden and paused, so that a movie
  // starts without waiting for them. Only while no movie plays: each movie gets an instance no
  // movie has used. Reports "prepared" once built.
  const prepare = () => {
    if (current || next) return null;
    const p = (next = makePlayer());
    p.classList.add("prepared");
    document.body.appendChild(p);
    return p.ruffle().prepare().then(() => {
      if (next === p) report(Message.Prepared);
    }, (e) => {
      console.warn("No instance prepared:", e); // the next movie builds its own
      if (next === p) next = null;
      p.remove();
    });
  };
  // Built in a task of its own: the call returns at once, which the program times.
  window.playerPrepare = () => { setTimeout(prepare, 0); };

  // The prepared element if there is one (even if still being built: waiting for it is
  // quicker than starting another), else a new one.
  const takePlayer = () => {
    const p = next;
    next = null;
    if (p) {
      p.classList.remove("prepared");
      return p;
    }
    const fresh = makePlayer();
    document.body.appendChild(fresh);
    return fresh;
  };

  // The cached movie being read for playerLoadFile, if any.
  let fileRead = null;
  const stopFileRead = () => {
    fileRead?.abort();
    fileRead = null;
  };

  // Movie `number` at `url`, from `file` (a Blob) or, if null, read from `url`, with the `saves`
  // the program gave it ({address, entries, room}). The engine knows the movie by its address on
  // the movie server, whether it came from there or from a file, and that keys its saves.
  const play = (number, file, url, saves) => {
    endRehearsal(); // the movie asked for goes first
    stopFileRead();
    dropMovie();
    movie = number;
    movieUrl = url;
    movieFile = file;
    engineUrl = saves?.address ||
      new URL(new URL(url).pathname.split("/").pop() || "movie.swf", document.baseURI).href;
    playerSaves.use(saves, (key, value) =>
      report(Message.Saved, number, JSON.stringify({ key, value })));
    const p = (current = takePlayer());
    p.movie = number;
    // Ruffle (changed by tools/ruffle/patch-ruffle.mjs) sends this once the first frame has been
    // drawn into its canvas; one more frame and it is on screen.
    // From here on the page runs the movie's own frames; before, its own work (an instance's
    // build, the movie's parse), which the program does not time.
    p.addEventListener("loadeddata", () => {
      if (current === p) report(Message.Started, number);
    }, { once: true });
    // With the stage's size and colour, which the program lays a held picture out by.
    p.addEventListener("firstframe", () => requestAnimationFrame(() => {
      const stage = p.ruffle().metadata;
      if (current === p)
        report(Message.FirstFrame, number, JSON.stringify({
          width: stage?.width ?? 0, height: stage?.height ?? 0,
          background: stage?.backgroundColor ?? "#000000",
        }));
    }), { once: true });
    // In a task of its own, after this call has returned: a movie's script runs from its first
    // frame on, and may never yield; the program tells a stuck page by its unanswered calls.
    fontsLoaded.then(() => setTimeout(() => {
      if (current !== p) return;
      p.ruffle().load({ url: loadPrefix + number }).catch((e) => {
        if (current === p) report(Message.Error, number, String(e)); // a left one fails too
      });
    }, 0));
  };

  // Movie `number` at `url`, read through the program's scheme; `saves` as for play().
  window.playerLoad = (number, url, saves) => play(number, null, url, saves);

  // Movie `number` from its bytes (base64 text or an ArrayBuffer), handed over by the program;
  // `url` is the movie's own address, which its relative loads start from.
  window.playerLoadBytes = (number, data, url, saves) =>
    play(number, new Blob([typeof data === "string" ? fromBase64(data) : data]), url, saves);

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

  // The movie in the file at `url`, read whole through the program's scheme and handed to the
  // engine as bytes: a big movie costs no text encoding on either side. It is read as a blob,
  // which the browser side keeps until it is whole: read as an array buffer, each of its chunks
  // waited for this thread, which builds the engine's first instance at start.
  window.playerLoadFile = (number, url, saves) => {
    stopFileRead();
    const xhr = (fileRead = new XMLHttpRequest());
    const fail = () => {
      if (fileRead !== xhr) return;
      fileRead = null;
      report(Message.Error, number, "Could not read " + url);
    };
    xhr.open("GET", routed(url, number));
    xhr.responseType = "blob";
    xhr.onload = () => {
      if (fileRead !== xhr) return;
      if (xhr.status !== 200) return fail();
      fileRead = null;
      play(number, xhr.response, url, saves);
      // The read's and the inflating's buffers, megabytes for a big movie, are garbage by then:
      // collected once the movie shows.
      current.addEventListener("firstframe", () => requestIdleCallback(() => window.gc?.()),
        { once: true });
    };
    xhr.onerror = fail;
    xhr.send();
  };

  // Plays `warmUp` (base64) in an instance of its own, unseen, and drops it once its first frame
  // is drawn. The engine compiles each of its functions when it first runs; this way a movie's
  // start runs through what is already compiled, the engine's fetch of its movie included. Playing on for a few frames more made the first
  // movie no quicker, and the engine ready later.
  const RehearsalLimitMs = 5000; // however it went
  let endRehearsal = () => {};
  const rehearse = (warmUp) => {
    const p = makePlayer();
    p.classList.add("prepared"); // unseen, as a prepared instance is
    document.body.appendChild(p);
    const played = new Promise((resolve) => {
      endRehearsal = resolve;
      p.addEventListener("firstframe", () => resolve(), { once: true });
      setTimeout(resolve, RehearsalLimitMs);
    }).then(() => { endRehearsal = () => {}; });
    rehearsalMovie = fromBase64(warmUp).buffer;
    p.ruffle().load({ url: rehearsalAddress })
      .catch((e) => console.warn("Warm-up movie:", e));
    return played.then(() => release(p));
  };

  // Starts the engine: fetches and compiles its wasm and builds the first movie's instance, which
  // a movie asked for meanwhile takes at once; then plays `warmUp` (base64) unseen, unless a movie
  // plays already, and lets the instance draw once (that draw compiles the GPU pipelines);
  // reports "ready" with the warm-up's `number`.
  window.playerWarmUp = (number, warmUp) => {
    if (current || next) return report(Message.Ready, number);
    Promise.resolve(prepare())
      // After any call that came in meanwhile: a movie asked for while the instance was built
      // takes it, and needs no rehearsal; nor does one still being read, which the rehearsal's
      // instance would hold up.
      .then(() => scheduler.postTask(() => (current || fileRead ? null : rehearse(warmUp)),
        { priority: "background" }))
      .then(() => requestAnimationFrame(() =>
        requestAnimationFrame(() => report(Message.Ready, number))));
  };
})();
