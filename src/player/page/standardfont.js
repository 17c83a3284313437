"use strict";
// Device text whose font the page does not know is drawn in the program's sans font, as the old
// plug-in drew a font the system lacked: every font Ruffle's text drawing names gets that family
// as the one to fall back on, which devicefonts.css names.
(() => {
  const standard = getComputedStyle(document.documentElement)
    .getPropertyValue("--standard-font")
    .trim();
  if (!standard) return;
  for (const context of [CanvasRenderingContext2D, OffscreenCanvasRenderingContext2D]) {
    const font = Object.getOwnPropertyDescriptor(context.prototype, "font");
    Object.defineProperty(context.prototype, "font", {
      ...font,
      set(value) {
        font.set.call(this, `${value}, ${standard}`);
      },
    });
  }
})();
