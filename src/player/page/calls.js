"use strict";
// What the page and the program say to each other: the functions the program calls (PageCall
// builds the calls) and the console messages the page sends it (PageMessage names both).
// The page's scripts share `window.playerPage`, made here: each of the others adds its part.
window.playerPage = {};
(() => {
  const page = window.playerPage;

  const Prefix = "@@player:";
  page.Message = {
    Ready: "ready", Prepared: "prepared", Started: "started", FirstFrame: "firstframe", Error: "error",
    Resized: "resized", Saved: "saved",
  };
  // `movie` is the number the program gave the movie the message is about; 0 for the page's own.
  page.report = (what, movie = 0, detail = undefined) =>
    console.info(Prefix + what + " " + movie + (detail === undefined ? "" : " " + detail));

  // The program hands bytes over as base64 text.
  page.fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  // The web view shows the page's new size: the mark the program looked for goes.
  window.playerSizeShown = () => page.handover.sizeShown();

  // Leaves no movie and no prepared instance: one prepared after this takes the settings of
  // RufflePlayer.config as they are then.
  window.playerStop = () => page.movie.stop();

  // Builds the next movie's instance, in a task of its own: the call returns at once, which the
  // program times.
  window.playerPrepare = () => { setTimeout(page.movie.prepare, 0); };

  // Movie `number` at `url`, read through the program's scheme, with the `saves` the program gave
  // it ({address, entries, room}).
  window.playerLoad = (number, url, saves) => page.movie.play(number, null, url, saves);

  // Movie `number` from its bytes (base64 text or an ArrayBuffer), handed over by the program;
  // `url` is the movie's own address, which its relative loads start from.
  window.playerLoadBytes = (number, data, url, saves) => page.movie.play(number,
    new Blob([typeof data === "string" ? page.fromBase64(data) : data]), url, saves);

  // Movie `number` in the file at `url`, read whole through the program's scheme.
  window.playerLoadFile = (number, url, saves) => page.movie.loadFile(number, url, saves);

  // Starts the engine with `warmUp` (base64), the warm-up movie `number`; reports "ready" with
  // that number.
  window.playerWarmUp = (number, warmUp) => page.movie.startEngine(number, warmUp);
})();
