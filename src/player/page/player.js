"use strict";
(() => {
  // What the page and the program say to each other; the program's PageMessage names the same.
  const Prefix = "@@player:";
  const Message = { Ready: "ready", FirstFrame: "firstframe", Error: "error" };
  const report = (what, detail) =>
    console.info(Prefix + what + (detail === undefined ? "" : " " + detail));

  // This engine cannot fetch() from custom schemes, and the page must not reach
  // the network anyway. So every fetch goes out as an XHR to our own scheme; the
  // program serves it (Ruffle's wasm, the movie, whatever the movie loads).
  const nativeFetch = window.fetch.bind(window);
  const routed = (url) => {
    const u = new URL(url, document.baseURI);
    if (u.protocol === "player:") return u.href;
    return "player://app/get?u=" + encodeURIComponent(u.href);
  };
  window.fetch = (input, init) => {
    const url = typeof input === "string" || input instanceof URL ? String(input) : input.url;
    if (/^(data|blob):/.test(url)) return nativeFetch(input, init);
    const href = new URL(url, document.baseURI).href;
    return new Promise((resolve, reject) => {
      const xhr = new XMLHttpRequest();
      xhr.open("GET", routed(href));
      xhr.responseType = "arraybuffer";
      xhr.onload = () => {
        const status = xhr.status || 200;
        if (status < 200 || status > 599) return reject(new TypeError("Failed to fetch"));
        const response = new Response(xhr.response, {
          status,
          headers: { "Content-Type": xhr.getResponseHeader("Content-Type") || "" },
        });
        // Ruffle takes the movie's own URL from the response.
        Object.defineProperty(response, "url", { value: href });
        resolve(response);
      };
      xhr.onerror = xhr.onabort = () => reject(new TypeError("Failed to fetch " + href));
      xhr.send();
    });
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
    // Ruffle's plain "webgl" renderer draws no filters or blend modes; this one does.
    preferredRenderer: "wgpu-webgl",
  };

  // Ruffle offers no switch for these; nothing of it may ever show in our player.
  const hiddenChrome =
    "#panic, #message-overlay, #splash-screen, #unmute-overlay { display: none !important; }";

  let current = null;

  // Ruffle says nothing when it has drawn. Its canvas is transparent until the
  // first frame paints the (opaque) stage background, so look at one pixel of it
  // on every animation frame. Reading back a WebGL canvas outside its own
  // callback gives what was last shown, which is what we want to know about.
  const probe = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
  const whenDrawn = (p, then, deadline = performance.now() + 5000) => {
    const c = p.shadowRoot.querySelector("canvas");
    if (c && c.width > 0 && c.height > 0) {
      probe.clearRect(0, 0, 1, 1);
      probe.drawImage(c, c.width >> 1, c.height >> 1, 1, 1, 0, 0, 1, 1);
      if (probe.getImageData(0, 0, 1, 1).data[3] > 0) return then();
    }
    if (!p.isConnected) return;
    if (performance.now() > deadline) return then(); // a transparent movie: give up waiting
    requestAnimationFrame(() => whenDrawn(p, then, deadline));
  };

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
      if (p.shadowRoot.querySelector("#panic, #message-overlay") && !p.failed) {
        p.failed = true;
        report(Message.Error, p.shadowRoot.querySelector("#panic-title, .message")?.textContent ?? "");
      }
    }).observe(p.shadowRoot, { childList: true, subtree: true });
    return p;
  };

  window.playerStop = () => {
    if (current) {
      current.remove(); // Ruffle destroys the instance (and its sound) when detached
      current = null;
      // A finished movie's engine memory is otherwise freed only when the page needs room.
      if (window.gc) setTimeout(() => window.gc(), 0);
    }
  };

  window.playerLoad = (url) => {
    window.playerStop();
    const p = (current = makePlayer());
    p.addEventListener("loadeddata", () => whenDrawn(p, () => {
      // Drawn into the canvas; one more frame and it is composited.
      requestAnimationFrame(() => { if (current === p) report(Message.FirstFrame); });
    }));
    document.body.appendChild(p);
    // What a movie loads by a relative address is beside the movie, not the page.
    const base = url.slice(0, url.lastIndexOf("/") + 1);
    p.ruffle().load({ url, base }).catch((e) => report(Message.Error, String(e)));
  };

  // Smallest valid movie: header, an empty frame, end. Loading it makes Ruffle
  // fetch and compile its wasm, which is what costs the time on a first movie.
  const emptySwf = new Uint8Array([0x46, 0x57, 0x53, 10, 17, 0, 0, 0, 0x00, 0, 24, 1, 0,
                                   0x40, 0x00, 0x00, 0x00]);

  window.playerWarmUp = () => {
    const p = makePlayer();
    p.classList.add("warmup");
    // Kept until it has drawn a frame: the first draw compiles the GPU pipelines.
    p.addEventListener("loadeddata", () => whenDrawn(p, () => { p.remove(); report(Message.Ready); }));
    document.body.appendChild(p);
    p.ruffle().load({ data: emptySwf }).catch((e) => { p.remove(); report(Message.Error, String(e)); });
  };
})();
