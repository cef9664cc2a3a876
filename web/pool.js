// Workers that run the programs side by side, each with its own module
// instance: the first compiles the wasm, and the others instantiate the
// WebAssembly.Module it hands back. A request goes to the first idle worker,
// in the order asked; its answer settles the promise `ask` gave.

// A worker whose module's memory has grown past this is replaced after its
// request (a wasm memory never shrinks), so that a batch of big fonts keeps
// the tab small.
const retireBytes = 192 << 20;

// `from`, another pool, lends its compiled module to this one's workers.
// The compiled module belongs to the pool, not to the worker that made it:
// a worker dropped before it is ready (cancelled, or failed) hands the
// compiling to one that waits, or to the next one started.
export function createPool(url, size, { onReady = () => {}, from = null } = {}) {
  const idle = [], all = new Set(), queue = [];
  let compiled = null;       // the WebAssembly.Module, once a worker has made it
  let compiler = null;       // the worker making it
  let waiting = [];          // workers started meanwhile, waiting for it
  let compiledResolve;
  const compiledPromise = new Promise((resolve) => { compiledResolve = resolve; });
  let nextId = 0;

  function init(handle, wasmModule) {
    handle.worker.postMessage({ type: 'init', wasmModule });
  }

  function haveCompiled(module) {
    if (compiled) return;
    compiled = module;
    compiler = null;
    compiledResolve(module);
    for (const handle of waiting.splice(0)) init(handle, module);
  }

  // A new worker: given the compiled module, or made to compile it when no
  // other worker is, or left to wait for it.
  function startModule(handle) {
    if (compiled) {
      init(handle, compiled);
    } else if (from) {
      from.compiledModule().then((module) => {
        haveCompiled(module);
        if (all.has(handle)) init(handle, module);
      });
    } else if (!compiler) {
      compiler = handle;
      init(handle, null);
    } else {
      waiting.push(handle);
    }
  }

  function spawn() {
    const worker = new Worker(url);
    const handle = { worker, job: null };
    all.add(handle);
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'ready') {
        if (message.wasmModule) haveCompiled(message.wasmModule);
        onReady(message);
        return;
      }
      const job = handle.job;
      if (!job || message.id !== job.id) return;
      if (message.type === 'progress' || message.type === 'listing-progress') {
        job.onProgress(message);
        return;
      }
      handle.job = null;
      if (message.type === 'error') job.reject(new Error(message.message));
      else job.resolve(message);
      if (message.memory > retireBytes) drop(handle);
      else release(handle);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      const job = handle.job;
      drop(handle);
      if (job) job.reject(new Error(`the page's worker failed: ${event.message || 'unknown error'}`));
    };
    startModule(handle);
    return handle;
  }

  // A worker ends: if it was compiling, a waiting one compiles instead.
  function forget(handle) {
    handle.worker.terminate();
    all.delete(handle);
    waiting = waiting.filter((other) => other !== handle);
    if (compiler !== handle) return;
    compiler = null;
    const next = waiting.shift();
    if (next) startModule(next);
  }

  function drop(handle) {
    forget(handle);
    const at = idle.indexOf(handle);
    if (at >= 0) idle.splice(at, 1);
    pump();
  }

  function release(handle) {
    idle.push(handle);
    pump();
  }

  function pump() {
    while (queue.length > 0) {
      let handle = idle.shift();
      if (!handle) {
        if (all.size >= size) return;
        handle = spawn();
      }
      const job = queue.shift();
      handle.job = job;
      handle.worker.postMessage(job.message, job.transfer);
    }
  }

  return {
    // The answer to `message` (its type and fields; the pool numbers it),
    // from whichever worker is free first.
    ask(message, { transfer = [], onProgress = () => {} } = {}) {
      return new Promise((resolve, reject) => {
        const id = ++nextId;
        queue.push({ id, message: { ...message, id }, transfer, onProgress, resolve, reject });
        pump();
      });
    },
    // Ends every request: the queued ones and those under way (their
    // workers are replaced), each rejected as cancelled.
    cancelAll() {
      for (const job of queue.splice(0)) job.reject(new Error('cancelled'));
      for (const handle of [...all]) {
        if (!handle.job) continue;
        const { job } = handle;
        handle.job = null;
        drop(handle);
        job.reject(new Error('cancelled'));
      }
      if (all.size === 0) release(spawn());
    },
    // Ends the idle workers but one, and their memory with them: a batch
    // has ended.
    trim() {
      while (idle.length > 1) forget(idle.pop());
    },
    // One worker, warm, before anything is asked.
    warm() {
      if (all.size === 0) release(spawn());
    },
    // The compiled WebAssembly.Module, once the first worker has made it.
    compiledModule() {
      if (!compiled && all.size === 0) release(spawn());
      return compiledPromise;
    },
    size,
  };
}
