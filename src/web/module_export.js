
// mivo, mivo-prep, mivo-sheet and mivo-btron as one module:
//   const mivo = await createMivo();
//   const r = mivo.run('mivo', ['font.ttf', '-gb'], { 'font.ttf': bytes });
//   r.status, r.stdout, r.stderr (text, decoded as UTF-8), r.stdoutBytes,
//   r.stderrBytes (the bytes as written), r.files: { 'font.zen': Uint8Array, ... }
// With { onStdout(chunk) }, stdout goes to onStdout in chunks of bytes as it
// is written and is not kept: r.stdout is '', r.stdoutBytes null, and
// r.stdoutSize counts the bytes. With { language: 'ja' } the programs speak
// Japanese (mivo's designed lines excepted), else English.
// Each run sees a folder holding just `files` (paths inside it; another name
// is refused), and can write only there: every file it writes is in r.files
// or gone, and nothing carries over from one run to the next. run() called
// from onStdout, while its run is under way, throws at once; an onStdout
// that throws is called no more, its run goes on to the end, and then run()
// throws that error. A run that traps (out of memory) leaves the module unusable:
// make a new one. createMivo({ wasmModule }) instantiates a
// WebAssembly.Module compiled before (mivo.wasmModule() of another instance,
// passed to a worker) instead of compiling the wasm again.
export async function createMivo({ wasmModule } = {}) {
  const module = await createMivoModule(wasmModule ? { wasmModule } : {});
  return {
    run(program, args = [], files = {}, { onStdout, language } = {}) {
      if (!['mivo', 'mivo-prep', 'mivo-sheet', 'mivo-btron'].includes(program)) throw new Error(`no program ${program}`);
      module.setLanguage(language === 'ja' ? 'ja' : 'en');
      return module.runProgram(program, args.map(String), files, onStdout);
    },
    // The Unicode character of each cell of a block (0 where the set has
    // none), as mivo-sheet colours them; layout 0 default .zen, 1 .han,
    // 2 -gb .zen, 3 -ksc .zen.
    setCharacters(layout) {
      return module.setCharacters(layout);
    },
    // The four block layouts, by the same numbers as setCharacters, as mivo
    // writes and mivo-sheet draws them: { firstCode, lastCode, rowWidth,
    // cells, size (of the BTRON file), cellsAt (where its cells begin),
    // lines, cellsPerLine (of its sheet), euc (its sheet's labels) }.
    layouts() {
      return module.layouts();
    },
    // The compiled WebAssembly.Module of this instance, for the next.
    wasmModule() {
      return module['compiledWasm'];
    },
    // The WebAssembly memory's size in bytes: it grows and never shrinks.
    memoryBytes() {
      return module.memoryBytes();
    },
  };
}
