"use strict";
// The engine makes an AudioContext for each instance it builds, so one per movie, and this
// Chromium keeps every AudioContext a page has made, even closed, for as long as the page lives,
// and the page grew with every movie (docs/performance.md, "The player and its engine"). So the
// page makes one real context, and each instance gets a context of its own on top of it that
// behaves as a new one does:
//  - its clock starts at 0;
//  - suspended, it is silent; the real one runs only while some instance's context runs (a
//    running context costs CPU even when silent);
//  - closed, its sound nodes are stopped and disconnected, so nothing of a left movie sounds on,
//    and the engine's handlers for them are released (see close()).
(() => {
  const NativeAudioContext = window.AudioContext;
  if (!NativeAudioContext) return;
  let real = null;
  let realRunning = false; // as last asked: the real context changes state later
  const open = new Set();

  const runRealWhileNeeded = () => {
    const needed = [...open].some((context) => context.state === "running");
    if (needed === realRunning) return;
    realRunning = needed;
    (needed ? real.resume() : real.suspend()).catch((e) => console.warn("Audio:", e));
  };

  class InstanceAudioContext {
    constructor(options) {
      real = real || new NativeAudioContext(options);
      this.origin = real.currentTime;
      this.output = real.createGain();
      this.output.connect(real.destination);
      this.nodes = new Set();
      this.state = "running";
      this.onstatechange = null;
      open.add(this);
      runRealWhileNeeded();
    }

    get sampleRate() { return real.sampleRate; }
    get currentTime() { return real.currentTime - this.origin; }
    get destination() { return this.output; }
    createBuffer(channels, length, rate) { return real.createBuffer(channels, length, rate); }

    createBufferSource() {
      const node = real.createBufferSource();
      const start = node.start;
      // A start time is on this context's clock; 0 (at once) is the same on both.
      node.start = (when = 0, ...rest) => start.call(node, when && when + this.origin, ...rest);
      this.nodes.add(node);
      node.addEventListener("ended", () => this.nodes.delete(node));
      return node;
    }

    resume() { return this.enter("running"); }
    suspend() { return this.enter("suspended"); }

    close() {
      if (this.state === "closed") return Promise.resolve();
      const handlers = new Set();
      for (const node of this.nodes) {
        if (node.onended) handlers.add(node.onended);
        node.onended = null; // the engine would schedule the next buffer from it
        try {
          node.stop();
        } catch {
          // never started
        }
        node.disconnect();
      }
      this.nodes.clear();
      // Each of the engine's sample buffers and its "ended" handler hold each other, and the
      // buffer holds a share of the movie's mixer (its playing sounds, its last output): the
      // engine frees none of it. The engine closes the context as it drops
      // its audio; once that is over, each handler is released as the engine releases a handler
      // it drops, and the buffer and the mixer go with it.
      setTimeout(() => handlers.forEach((handler) => handler._wbg_cb_unref?.()));
      this.output.disconnect();
      open.delete(this);
      return this.enter("closed");
    }

    enter(state) {
      if (this.state === "closed")
        return Promise.reject(new DOMException("The context is closed.", "InvalidStateError"));
      if (state !== this.state) {
        this.state = state;
        this.output.gain.value = state === "running" ? 1 : 0;
        runRealWhileNeeded();
        this.onstatechange?.(new Event("statechange"));
      }
      return Promise.resolve();
    }
  }

  window.AudioContext = InstanceAudioContext;
})();
