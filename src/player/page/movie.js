"use strict";
// A movie's life in the page: its engine instance prepared ahead, its load, its start and first
// frame, its drop; and the engine's warm-up.
(() => {
  const page = window.playerPage;
  const { Message, report } = page;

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
    base: page.requests.movieBase,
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
  // The stage's canvas has as many pixels as it shows, so the engine's compositor may copy them
  // as they are: composing in software, it smoothed them, reading four pixels for each one shown
  // (docs/performance.md, "the stage's pixels copied"). A picture held scaled at a new size
  // (handover.js) is smoothed, as before.
  const stageDrawing =
    "canvas { image-rendering: pixelated; } :host(.held) canvas { image-rendering: auto; }";

  // The playing movie, which the engine's fetches are for (requests.js): its number, 0 for none;
  // its own address (`url`), which its relative loads start from; the address the engine knows it
  // by (`engineUrl`), which its saves belong to; its bytes (`file`) if the program handed them
  // over, else it is read from `url`.
  const playing = { number: 0, url: null, engineUrl: null, file: null };
  let current = null; // the element playing a movie
  let next = null;    // an element whose instance is built (or being built) for the next movie

  const makePlayer = () => {
    const p = window.RufflePlayer.newest().createPlayer();
    const style = document.createElement("style");
    style.textContent = hiddenChrome + stageDrawing;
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

  const release = (p) => {
    p.remove(); // Ruffle destroys the instance (and its sound) when detached
    // A finished movie's engine memory is otherwise freed only when the page needs room.
    if (window.gc) setTimeout(() => window.gc(), 0);
  };

  const dropMovie = () => {
    page.requests.abortReads(playing.number);
    playing.number = 0;
    if (current) release(current); // the engine flushes its saves as it goes
    current = playing.url = playing.engineUrl = playing.file = null;
    playerSaves.end();
  };

  // Leaves no movie and no prepared instance (playerStop).
  const stop = () => {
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

  // The cached movie being read for loadFile(), if any.
  let fileRead = null;
  const stopFileRead = () => {
    fileRead?.abort();
    fileRead = null;
  };

  // Cuts the warm-up's rehearsal short, while one runs.
  let endRehearsal = () => {};

  // Movie `number` at `url`, from `file` (a Blob) or, if null, read from `url`, with the `saves`
  // the program gave it ({address, entries, room}). The engine knows the movie by its address on
  // the movie server, whether it came from there or from a file, and that keys its saves.
  const play = (number, file, url, saves) => {
    endRehearsal(); // the movie asked for goes first
    stopFileRead();
    dropMovie();
    playing.number = number;
    playing.url = url;
    playing.file = file;
    playing.engineUrl = saves?.address ||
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
      p.ruffle().load({ url: page.requests.loadAddress(number) }).catch((e) => {
        if (current === p) report(Message.Error, number, String(e)); // a left one fails too
      });
    }, 0));
  };

  // The movie in the file at `url`, read whole through the program's scheme and handed to the
  // engine as bytes: a big movie costs no text encoding on either side. It is read as a blob,
  // which the browser side keeps until it is whole: read as an array buffer, each of its chunks
  // waited for this thread, which builds the engine's first instance at start.
  const loadFile = (number, url, saves) => {
    stopFileRead();
    const xhr = (fileRead = new XMLHttpRequest());
    const fail = () => {
      if (fileRead !== xhr) return;
      fileRead = null;
      report(Message.Error, number, "Could not read " + url);
    };
    xhr.open("GET", page.requests.routed(url, number));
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
  // start runs through what is already compiled, the engine's fetch of its movie included.
  // Playing on for a few frames more made the first movie no quicker, and the engine ready later.
  const RehearsalLimitMs = 5000; // however it went
  const rehearse = (warmUp) => {
    const p = makePlayer();
    p.classList.add("prepared"); // unseen, as a prepared instance is
    document.body.appendChild(p);
    const played = new Promise((resolve) => {
      endRehearsal = resolve;
      p.addEventListener("firstframe", () => resolve(), { once: true });
      setTimeout(resolve, RehearsalLimitMs);
    }).then(() => { endRehearsal = () => {}; });
    const address = page.requests.rehearsal(page.fromBase64(warmUp).buffer);
    p.ruffle().load({ url: address })
      .catch((e) => console.warn("Warm-up movie:", e));
    return played.then(() => release(p));
  };

  // Starts the engine: fetches and compiles its wasm and builds the first movie's instance, which
  // a movie asked for meanwhile takes at once; then plays `warmUp` (base64) unseen, unless a movie
  // plays already, and lets the instance draw once (that draw compiles the GPU pipelines);
  // reports "ready" with the warm-up's `number`.
  const startEngine = (number, warmUp) => {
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

  // current(): the element playing a movie, if any.
  page.movie = { playing, current: () => current, stop, prepare, play, loadFile, startEngine };
})();
