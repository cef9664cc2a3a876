// The page's worker: the module, warm, and the pipeline of route.js. Each
// message is one request; the page replaces the worker to cancel one.
import { createMivo } from './mivo.mjs';
import { convertFont, layoutOf, listFont } from './route.js';

let mivo = null;
const characters = new Map();

function charactersOf(bytes) {
  const layout = layoutOf(bytes);
  if (layout < 0) return null;
  if (!characters.has(layout)) characters.set(layout, mivo.setCharacters(layout));
  return characters.get(layout);
}

self.onmessage = async (event) => {
  const request = event.data;
  try {
    mivo ??= await createMivo();
    if (request.type === 'convert') {
      const progress = (step, count, program) => self.postMessage({ type: 'progress', id: request.id, step, count, program });
      const result = convertFont(mivo.run, request.font, request.face, request.mode, request.options, progress);
      for (const sheet of result.sheets) sheet.characters = charactersOf(sheet.bytes);
      // The files move to the page rather than being copied.
      const transfer = [...new Set(result.offered.map((file) => file.bytes.buffer))];
      self.postMessage({ type: 'result', id: request.id, result, memory: mivo.memoryBytes() }, transfer);
    } else if (request.type === 'listing') {
      self.postMessage({ type: 'listing', id: request.id, result: listFont(mivo.run, request.font) });
    }
  } catch (error) {
    // A trap leaves the module unusable: the page replaces the worker.
    self.postMessage({ type: 'error', id: request.id, message: String(error && error.message || error) });
  }
};
