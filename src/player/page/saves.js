"use strict";
// A movie's local saves, Flash's SharedObjects. The engine keeps them in window.localStorage,
// which here is a stand-in the program fills: with each movie it hands over the saves that movie
// may read and the room it has, and every change goes back to the program, which keeps it. A save
// that does not fit fails, as the plug-in's did, and the movie's flush() says so. Nothing of them
// stays in the page.
window.playerSaves = (() => {
  const encoder = new TextEncoder();
  const sizeOf = (key, value) => encoder.encode(key).length + atob(value).length;
  // The saves of the movie that may change them now: {entries, room, used, tell}.
  let saves = null;

  const put = (key, value) => {
    if (!saves) throw new DOMException("No movie keeps saves now", "QuotaExceededError");
    const old = saves.entries.get(key);
    const used = saves.used + sizeOf(key, value) - (old === undefined ? 0 : sizeOf(key, old));
    if (used > saves.room) throw new DOMException("The movie's saves are full", "QuotaExceededError");
    saves.entries.set(key, value);
    saves.used = used;
    saves.tell(key, value);
  };
  const remove = (key) => {
    const old = saves?.entries.get(key);
    if (old === undefined) return;
    saves.entries.delete(key);
    saves.used -= sizeOf(key, old);
    saves.tell(key, null);
  };
  // The engine reads, writes and deletes saves as the storage's named properties.
  const storage = {
    getItem: (key) => saves?.entries.get(String(key)) ?? null,
    setItem: (key, value) => put(String(key), String(value)),
    removeItem: (key) => remove(String(key)),
  };
  const standIn = new Proxy(storage, {
    get: (target, key) => (saves?.entries.has(key) ? saves.entries.get(key) : target[key]),
    set: (target, key, value) => {
      put(String(key), String(value));
      return true;
    },
    deleteProperty: (target, key) => {
      remove(String(key));
      return true;
    },
  });
  Object.defineProperty(window, "localStorage", { value: standIn, enumerable: true });

  return {
    // From now on the saves are `given` ({entries: {name: base64}, room}), and each change is
    // told to `tell(name, base64 or null)`.
    use: (given, tell) => {
      const entries = new Map(Object.entries(given?.entries ?? {}));
      let used = 0;
      entries.forEach((value, key) => (used += sizeOf(key, value)));
      saves = { entries, room: given?.room ?? 0, used, tell };
    },
    // No movie keeps saves until the next use().
    end: () => (saves = null),
  };
})();
