// The page's worker: a module instance, warm, and the runs of route.js.
// Each message is one request, and the page sends the next only when this
// one has answered; it replaces the worker to cancel one.
import { createMivo } from './mivo.mjs';
import { convertFace, drawText, layoutOf, listFaces, listFont, listingHeadBytes } from './route.js';
import { makeZip } from './zip_writer.js';

let mivo = null;
let layouts = [];
let moduleMade;
const ready = new Promise((resolve) => { moduleMade = resolve; });
const characters = new Map();

// The page hands over the file it was given, not its bytes: the worker reads
// it off the page's thread, once for all the runs of one picked font (the
// page numbers them). The runs only read the bytes, and they are never
// transferred back.
let lastFont = null;
async function fontOf({ name, file, serial }) {
  if (serial !== undefined && lastFont && lastFont.serial === serial) return lastFont.font;
  const font = { name, bytes: new Uint8Array(await file.arrayBuffer()) };
  if (serial !== undefined) lastFont = { serial, font };
  return font;
}

// When each stage of a request ended, on the clock of the page's marks
// (performance.timeOrigin differs between the page and the worker).
let stages = [];
function stage(label) {
  stages.push([label, performance.timeOrigin + performance.now()]);
}

// The module's runs for one request, in the page's language (the page
// reads the programs' lines in either).
function runsOf(request) {
  return (program, args, files, options = {}) => mivo.run(program, args, files, { ...options, language: request.language });
}

function timedRun(run) {
  return (program, args, files) => {
    stage(`${program} ${args.slice(1).join(' ')} starts`.replace('  ', ' '));
    const result = run(program, args, files);
    stage(`${program} ${args.slice(1).join(' ')} ends`.replace('  ', ' '));
    return result;
  };
}

function charactersOf(layout) {
  if (layout < 0) return null;
  if (!characters.has(layout)) characters.set(layout, mivo.setCharacters(layout));
  return characters.get(layout);
}

// A -d listing, kept off the heap: its bytes go into Blobs as they are
// written (a blob's bytes live outside the worker's heap), and the page hears
// how far it has got and, once, its first part.
function listingSink(id) {
  const blobs = [];
  let parts = [], partBytes = 0, size = 0, lines = 0, lastTold = 0;
  const head = new Uint8Array(listingHeadBytes);
  let headUsed = 0;
  return {
    put(chunk) {
      if (headUsed < head.length) {
        const count = Math.min(head.length - headUsed, chunk.length);
        head.set(chunk.subarray(0, count), headUsed);
        headUsed += count;
      }
      for (let at = chunk.indexOf(10); at >= 0; at = chunk.indexOf(10, at + 1)) lines++;
      size += chunk.length;
      parts.push(chunk);
      partBytes += chunk.length;
      if (partBytes >= 32 << 20) {
        blobs.push(new Blob(parts));
        parts = [];
        partBytes = 0;
      }
      const now = performance.now();
      if (now - lastTold > 200) {
        lastTold = now;
        self.postMessage({ type: 'listing-progress', id, size, lines });
      }
    },
    end() {
      blobs.push(new Blob(parts));
      parts = [];
      return { blob: new Blob(blobs, { type: 'text/plain' }), head: head.slice(0, headUsed), size, lines };
    },
  };
}

async function convert(request) {
  const font = await fontOf(request.font);
  stage('font read');
  const progress = (step, count, program) => self.postMessage({ type: 'progress', id: request.id, step, count, program });
  const result = convertFace(timedRun(runsOf(request)), font, request.fonts, request.face, request.mode, request.options, progress);
  for (const sheet of result.sheets) {
    const layout = layoutOf(layouts, sheet.bytes);
    sheet.layout = layouts[layout] || null;
    sheet.characters = charactersOf(layout);
  }
  stage('characters read');
  // The files move to the page rather than being copied (the font stays).
  const transfer = [...new Set(result.offered.map((file) => file.bytes.buffer))]
    .filter((buffer) => buffer !== font.bytes.buffer);
  self.postMessage({ type: 'result', id: request.id, result, memory: mivo.memoryBytes(), stages }, transfer);
}

async function answer(request) {
  if (request.type === 'faces') {
    const font = await fontOf(request.font);
    self.postMessage({ type: 'faces', id: request.id, ...listFaces(runsOf(request), font), memory: mivo.memoryBytes() });
  } else if (request.type === 'convert') {
    await convert(request);
  } else if (request.type === 'listing') {
    const font = await fontOf(request.font);
    const sink = listingSink(request.id);
    const { stdoutBytes, stderrBytes, ...result } = listFont(runsOf(request), font, sink.put);
    self.postMessage({ type: 'listing', id: request.id, result: { ...result, ...sink.end() }, memory: mivo.memoryBytes() });
  } else if (request.type === 'text') {
    const font = await fontOf(request.font);
    const btron = await Promise.all(request.btron.map(async ({ name, blob }) => ({
      name, bytes: new Uint8Array(await blob.arrayBuffer()) })));
    const drawn = drawText(runsOf(request), font, btron, request.text);
    self.postMessage({ type: 'text', id: request.id, ...drawn }, drawn.png ? [drawn.png.buffer] : []);
  } else if (request.type === 'zip') {
    const members = await Promise.all(request.members.map(async (member) => ({
      path: member.path, bytes: new Uint8Array(await member.blob.arrayBuffer()) })));
    const zip = makeZip(members);
    self.postMessage({ type: 'zip', id: request.id, blob: new Blob([zip], { type: 'application/zip' }) });
  }
}

// The first message gives the WebAssembly.Module that another worker
// compiled, or none: then this one compiles the module's own wasm and hands
// the compiled module back, for the page's other workers.
self.onmessage = async (event) => {
  const request = event.data;
  if (request.type === 'init') {
    createMivo({ wasmModule: request.wasmModule }).then((module) => {
      mivo = module;
      layouts = mivo.layouts();
      self.postMessage({ type: 'ready', layouts, wasmModule: request.wasmModule ? null : mivo.wasmModule() });
      moduleMade();
    });
    return;
  }
  stages = [];
  stage('request received');
  try {
    await ready;
    stage('module ready');
    await answer(request);
  } catch (error) {
    // A trap leaves the module unusable: the page replaces the worker.
    self.postMessage({ type: 'error', id: request.id, message: String(error && error.message || error) });
  }
};
