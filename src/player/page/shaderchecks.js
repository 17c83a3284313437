"use strict";
// The engine builds its renderer's 15 shader programs for every instance, and after compiling
// each shader it asks whether that worked and for the compiler's log, and after linking, for the
// link's log. Each question waits for the GPU side to catch up, which without a GPU was most of
// the time an instance took to build beyond the engine's own work (docs/performance.md). A program
// links only if its shaders compiled, so the link's answer alone tells: the shader questions are
// answered here at once, and a program's log is asked for only when it did not link, when the
// engine reports it as before.
(() => {
  const CompileStatus = 0x8b81; // COMPILE_STATUS
  const LinkStatus = 0x8b82;    // LINK_STATUS
  const linked = new WeakSet();
  for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const gl = context.prototype;
    const { getShaderParameter, getProgramParameter, getProgramInfoLog } = gl;
    gl.getShaderParameter = function (shader, name) {
      return name === CompileStatus ? true : getShaderParameter.call(this, shader, name);
    };
    gl.getShaderInfoLog = () => "";
    gl.getProgramParameter = function (program, name) {
      const value = getProgramParameter.call(this, program, name);
      if (name === LinkStatus && value) linked.add(program);
      return value;
    };
    gl.getProgramInfoLog = function (program) {
      return linked.has(program) ? "" : getProgramInfoLog.call(this, program);
    };
  }
})();
