"use strict";
// The hand-over at a new size: the playing movie's picture held at its old size for a moment, and
// the marked column the program looks for, with "resized", until the view shows the new size.
(() => {
  const page = window.playerPage;
  const { Message, report } = page;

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
    held?.classList.remove("held");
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
  // The view shows the new size (playerSizeShown).
  const sizeShown = () => (mark.style.display = "none");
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
    const current = page.movie.current();
    const stage = current?.ruffle().metadata;
    if (!stage?.width || !stage?.height || (held && held !== current)) {
      releaseHeld();
      showMark(null);
      return;
    }
    const now = viewport();
    const fit = (box) => Math.min(box.width / stage.width, box.height / stage.height);
    held = current;
    held.classList.add("held"); // scaled: smoothed, not drawn pixel for pixel (movie.js)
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

  page.handover = { sizeShown };
})();
