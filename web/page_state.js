// What the page's parts share: the page's state, its workers, its words in
// the chosen language, and its marks, state and progress.
import { text } from './messages.js';
import { createPool } from './pool.js';
import { isBtronFile } from './route.js';

// Put in by the build step: the worker's source, module included.
const workerSource = WORKER_SOURCE;

const query = new URLSearchParams(location.search);
// After this long a run shows its progress and can be cancelled
// (mivo.html?progress-after=MS sets it, for tests).
export const progressDelayMs = Number(query.get('progress-after') ?? 1500);
// As many workers as the computer has cores, up to 8.
const workerCount = Math.max(1, Math.min(8, navigator.hardwareConcurrency || 2));

export const $ = (selector) => document.querySelector(selector);
export const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
export const page = {
  lang: 'en',
  files: [],       // the font files picked: { name, file, serial }; the workers read the files
  serial: 0,
  batch: 0,        // the current batch; an answer for another is dropped
  batchRunning: false,
  rows: [],
  selected: null,
  urls: [],        // blob: URLs of the batch, revoked when it is replaced
  progressTimer: 0,
  listingRequest: 0,
  listingBusy: false,
  pool: createPool(workerUrl, workerCount, {
    onReady: () => { document.body.dataset.module = 'ready'; },
  }),
};
// A listing runs in a worker of its own, so that it never holds up or
// replaces a conversion.
page.listingPool = createPool(workerUrl, 1, { from: page.pool });
// The text preview has a worker of its own too, so that it follows the
// typing while a batch runs.
page.previewPool = createPool(workerUrl, 1, { from: page.pool });
page.preview = { busy: false, again: false, url: null, edited: false };

export const say = (key, params) => text(page.lang, key, params);

// Where the time of a run goes: performance marks named "mivo: ...", the
// worker's stages among them, read by bench/web_bench.mjs.
export function mark(label, startTime) {
  performance.mark(`mivo: ${label}`, startTime === undefined ? undefined : { startTime });
}

export function markWorkerStages(stages) {
  for (const [label, at] of stages || []) mark(`worker: ${label}`, at - performance.timeOrigin);
}

export function setState(state) {
  document.body.dataset.state = state;
}

// Until the batch's last face has ended and its end is shown.
export function batchBusy() {
  return page.batchRunning;
}

// busy while a face converts or a listing runs; then done if any face
// converted, failed if none did.
export function updateState() {
  if (page.rows.length === 0) setState(page.files.length ? 'busy' : 'idle');
  else if (batchBusy() || page.listingBusy) setState('busy');
  else setState(page.rows.some((row) => row.state === 'done') ? 'done' : 'failed');
}

export function remember(url) {
  page.urls.push(url);
  return url;
}

export function mode() {
  return $('#mode').value;
}

export function showProgressSoon() {
  clearTimeout(page.progressTimer);
  page.progressTimer = setTimeout(() => { $('#progress').hidden = false; }, progressDelayMs);
}

export function hideProgress() {
  clearTimeout(page.progressTimer);
  $('#progress').hidden = true;
}

export function updateProgress() {
  if (page.listingBusy) return;
  const ended = page.rows.filter((row) => row.state !== 'busy').length;
  $('#progress-text').textContent = page.rows.length === 0 ? say('progress.working')
    : say('progress.batch', { done: ended, total: page.rows.length });
}

export function hasBtronFiles(row) {
  return row.files.some((file) => isBtronFile(file.name));
}

export function megabytes(bytes) {
  return say('size.mb', { size: (bytes / 1048576).toLocaleString(page.lang, { maximumFractionDigits: 1 }) });
}
