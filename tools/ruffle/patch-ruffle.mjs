// Makes our few changes to Ruffle's loader, node_modules/@ruffle-rs/ruffle/ruffle.js; `npm ci`
// runs it (package.json's postinstall). The file is one minified line, so each change replaces an
// anchor that must occur exactly once: any other count stops the install, naming the anchor.
// Usage: node tools/ruffle/patch-ruffle.mjs [Ruffle's package folder]
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const version = "0.6.0"; // the anchors are this version's minified code
// Where ensureFreshInstance() has its instance built.
const built =
  "this.instance=await e.build(this.container,this).catch(e=>{throw console.error(`Serious error loading Ruffle: ${e}`),this.panic(e),e}),";
const changes = [ // [name, anchor, replacement], applied in this order
  // Keep the page-wide "pointerdown" listener each player adds, so destroy() can remove it.
  ["touchCheck", 'addEventListener("pointerdown",this.checkIfTouch.bind(this))',
    'addEventListener("pointerdown",this.touchCheck=this.checkIfTouch.bind(this))'],
  // Keep the page-wide "visibilitychange" listener each player adds, for the same reason.
  ["visibilityHandler", 'document.addEventListener("visibilitychange",()=>{',
    'document.addEventListener("visibilitychange",this.visibilityHandler=()=>{'],
  // destroy() removes both: they kept every finished player, its canvas and WebGL context alive.
  ["destroy", "destroy(){this.instance&&(",
    'destroy(){document.removeEventListener("visibilitychange",this.visibilityHandler),' +
    'document.documentElement.removeEventListener("pointerdown",this.touchCheck),this.instance&&('],
  // New prepare(config): builds an instance (wasm, renderer) before its movie is known, paused.
  ["prepare", "async ensureFreshInstance(){",
    "async prepare(e={}){" +
    "this.loadedConfig={...E,...window.RufflePlayer?.config??{},...this.config,...e};" +
    "const n=this.prepared=this.ensureFreshInstance().then(()=>{" +
    "this.preparedPlays=this.instance.is_playing(),this.instance.pause()});await n}" +
    "async ensureFreshInstance(){"],
  // New freshOrPrepared(): the prepared instance if there is one (playing again), else a new one.
  ["freshOrPrepared", "async ensureFreshInstance(){",
    "async freshOrPrepared(){const e=this.prepared;" +
    "if(this.prepared=null,!e)return this.ensureFreshInstance();" +
    "await e,this.preparedPlays&&this.play()}async ensureFreshInstance(){"],
  // New showFirstFrame(): runs and draws frame 1 now, not a frame later, then fires "firstframe".
  ["showFirstFrame", "async ensureFreshInstance(){",
    "showFirstFrame(){const e=this.instance;if(!e||!e.is_playing())return;" +
    "const n=performance.now(),a=1e3/(this.loadedConfig?.frameRate||this.metadata?.frameRate||24)+1;" +
    "e.enable_background_tick_mode(),e.pause(),e.tick_for_background(n-a),e.play()," +
    "e.tick_for_background(n),e.restart_animation_loop()," +
    'this.element.dispatchEvent(new CustomEvent("firstframe"))}' +
    "async ensureFreshInstance(){"],
  // load() takes the prepared instance rather than always building a new one.
  ["load", 'await this.ensureFreshInstance(),"url"in e', 'await this.freshOrPrepared(),"url"in e'],
  // Once the movie's data is in, its first frame is shown at once.
  ["loaded", "this.element.dispatchEvent(new CustomEvent(gn.LOADED_DATA))}",
    "this.element.dispatchEvent(new CustomEvent(gn.LOADED_DATA))," +
    "queueMicrotask(()=>this.showFirstFrame())}"],
  // No download progress: it is for a loading screen that never shows, and following it copies
  // the 14 MB wasm through a script stream before the engine compiles it.
  ["no progress", "await on(this.onRuffleDownloadProgress.bind(this))", "await on()"],
  // An instance built for an element that left the page meanwhile is destroyed as soon as it is
  // there, and its load goes no further: destroy() found no instance while it was being built,
  // and it went on to load and play its movie unseen, holding the page's thread and its memory.
  ["dropped while built", built,
    built + 'this.container.isConnected||(this.destroy(),(()=>{throw new Error("left the page while its instance was built")})()),'],
  // The element's public API (element.ruffle()) gets prepare(config) too.
  ["public prepare", 'async load(e,n=!1){await En(this,Cn,"f").load(e,n)}',
    'async load(e,n=!1){await En(this,Cn,"f").load(e,n)}' +
    'async prepare(e){await En(this,Cn,"f").prepare(e)}'],
];

const fail = (message) => {
  console.error(`patch-ruffle: ${message}`);
  process.exit(1);
};
const dir =
  process.argv[2] ?? fileURLToPath(new URL("../../node_modules/@ruffle-rs/ruffle", import.meta.url));
if (!existsSync(join(dir, "ruffle.js"))) fail(`no Ruffle in ${dir}: run \`npm ci\``);
const installed = JSON.parse(readFileSync(join(dir, "package.json"), "utf8")).version;
if (installed !== version) {
  fail(`Ruffle in ${dir} is ${installed}, these changes are written for ${version}: update this script`);
}
const file = join(dir, "ruffle.js");
let text = readFileSync(file, "utf8");
// The page reads ahead the wasm that this Ruffle loads where the engine has the wasm extensions
// (module 797, which the loader takes when they are there): the file it names must be that one.
const page = fileURLToPath(new URL("../../src/player/page/requests.js", import.meta.url));
const readAhead = /([0-9a-f]+\.wasm)"/.exec(readFileSync(page, "utf8"))?.[1];
if (!text.includes("n?new URL(a(797),a.b)") ||
    !text.includes(`797(e,n,a){e.exports=a.p+"${readAhead}"}`))
  fail(`${page} reads ahead ${readAhead}, which is not the wasm this Ruffle loads: update it`);
// The first line names the changes made, so that a file with an older set of them is told apart.
const stamp = `/* changed by tools/ruffle/patch-ruffle.mjs: ${changes.map(([name]) => name).join(", ")} */\n`;
if (text.startsWith(stamp)) {
  console.log(`patch-ruffle: ${file} already has our changes, nothing to do`);
  process.exit(0);
}
if (text.includes("freshOrPrepared")) // written only by this script
  fail(`${file} has an older set of our changes: run \`npm ci\` to install Ruffle afresh`);
for (const [name, anchor, replacement] of changes) {
  const found = text.split(anchor).length - 1;
  if (found !== 1) fail(`anchor "${name}" occurs ${found} times in ${file}, not once: ${anchor}`);
  text = text.replace(anchor, () => replacement);
}
writeFileSync(file, stamp + text);
console.log(`patch-ruffle: made ${changes.length} changes to ${file}`);
