// The page: the font, face and mode chosen, the worker that runs the
// programs, and what they printed and wrote.
import { listingHead, prepOptions } from './route.js';
import { applyZoom, showSheet } from './sheet_view.js';

// Put in by the build step: the worker's source, module included.
const workerSource = WORKER_SOURCE;

// After this long a run shows its progress and can be cancelled
// (mivo.html?progress-after=MS sets it, for tests).
const progressDelayMs = Number(new URLSearchParams(location.search).get('progress-after') ?? 1500);

const $ = (selector) => document.querySelector(selector);
const page = {
  font: null,       // { name, file, serial } as picked; the worker reads the file
  fontSerial: 0,
  fonts: null,      // the faces of the font, from mivo-prep -l
  face: 0,
  converted: null,  // { name, file } of the font mivo converted
  worker: null,
  // A listing runs in a worker of its own, so that it never holds up or
  // replaces a conversion; it belongs to the conversion whose font it lists.
  listingWorker: null,
  listingRequest: 0,
  listingOf: 0,
  shownState: 'idle',  // the state of the conversion shown, for after a listing
  workerUrl: URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' })),
  request: 0,
  progressTimer: 0,
  links: [],
};

// Where the time of a run goes: performance marks named "mivo: ...", the
// worker's stages among them, read by bench/web_bench.mjs.
function mark(label, startTime) {
  performance.mark(`mivo: ${label}`, startTime === undefined ? undefined : { startTime });
}

function markWorkerStages(stages) {
  for (const [label, at] of stages || []) mark(`worker: ${label}`, at - performance.timeOrigin);
}

function setState(state) {
  document.body.dataset.state = state;
}

// The worker of the next run; a new one after a cancelled or failed run.
function worker() {
  if (!page.worker) newWorker();
  return page.worker;
}

function dropWorker() {
  if (page.worker) page.worker.terminate();
  page.worker = null;
}

function newWorker() {
  dropWorker();
  document.body.dataset.module = 'loading';
  page.worker = new Worker(page.workerUrl);
  page.worker.onmessage = (event) => onWorkerMessage(event.data);
  page.worker.onerror = (event) => {
    event.preventDefault();
    fail(`# the page's worker failed: ${event.message || 'unknown error'}`);
  };
}

function fail(line) {
  dropListingWorker();
  clearTimeout(page.progressTimer);
  $('#progress').hidden = true;
  $('#log').textContent += `${line}\n`;
  page.shownState = 'failed';
  setState('failed');
  dropWorker();
}

function dropListingWorker() {
  if (page.listingWorker) page.listingWorker.terminate();
  page.listingWorker = null;
}

function showProgressSoon() {
  clearTimeout(page.progressTimer);
  page.progressTimer = setTimeout(() => { $('#progress').hidden = false; }, progressDelayMs);
}

function hideProgress() {
  clearTimeout(page.progressTimer);
  $('#progress').hidden = true;
}

function commandLine(run) {
  return ['$', run.program, ...run.args].join(' ');
}

function mode() {
  return $('#mode').value;
}

// A checkbox in #prep-options for each of route.js's prepOptions.
function showPrepOptions() {
  $('#prep-options').replaceChildren(...prepOptions.map((option) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = option.id;
    box.dataset.option = option.flag;
    label.append(box, ` ${option.label}`);
    return label;
  }));
}

// mivo-prep's options from their controls in #prep-options, in the order
// of route.js's prepOptions.
function chosenPrepOptions() {
  return [...document.querySelectorAll('#prep-options input[type=checkbox][data-option]')]
    .filter((box) => box.checked).map((box) => box.dataset.option);
}

function start() {
  if (!page.font) return;
  if (page.listingWorker) endListing();
  else if (document.body.dataset.state === 'busy') dropWorker();
  const id = ++page.request;
  setState('busy');
  $('#listing').disabled = true;
  $('#progress-text').textContent = 'working';
  showProgressSoon();
  worker().postMessage({ type: 'convert', id, font: page.font, face: page.face, mode: mode(),
                            options: { prepOptions: chosenPrepOptions() } });
  mark('request posted');
}

function showFaces(fonts) {
  const place = $('#face-place');
  const known = $('#face');
  if (!fonts.collection) {
    place.replaceChildren();
    return;
  }
  if (known && known.options.length === fonts.faces.length) {
    known.value = String(page.face);
    return;
  }
  const label = document.createElement('label');
  label.textContent = 'Font of the collection ';
  const select = document.createElement('select');
  select.id = 'face';
  for (const face of fonts.faces) {
    const option = document.createElement('option');
    option.value = String(face.index);
    option.textContent = `${face.index}: ${face.family} ${face.style}`.trim();
    select.append(option);
  }
  select.value = String(page.face);
  select.addEventListener('change', () => {
    page.face = Number(select.value);
    start();
  });
  label.append(select);
  place.replaceChildren(label);
}

function clearResults() {
  for (const url of page.links) URL.revokeObjectURL(url);
  page.links = [];
  $('#files').replaceChildren();
  $('#sheets').replaceChildren();
  $('#log').textContent = '';
  $('#route').textContent = '';
  clearListing();
  $('#cell-info').value = 'Point at a cell, or tap it.';
}

function offerFile(list, name, bytes) {
  const blob = new Blob([bytes], { type: 'application/octet-stream' });
  const url = URL.createObjectURL(blob);
  page.links.push(url);
  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.textContent = name;
  item.append(link, ` (${bytes.length.toLocaleString('en')} bytes)`);
  list.append(item);
  return blob;
}

async function showResult(result) {
  clearResults();
  page.fonts = result.fonts;
  showFaces(result.fonts);
  if (result.route && result.route.reason) $('#route').textContent = `Through a copy: ${result.route.reason}.`;
  const lines = [];
  // The listing that chose the route is not repeated: the faces show it.
  for (const run of result.runs.slice(1)) {
    lines.push(commandLine(run));
    if (run.stdout) lines.push(run.stdout.replace(/\n$/, ''));
    if (run.stderr) lines.push(run.stderr.replace(/\n$/, ''));
  }
  $('#log').textContent = `${lines.join('\n')}\n`;
  const blobs = new Map(result.offered.map((file) => [file.name, offerFile($('#files'), file.name, file.bytes)]));
  mark('lines and files shown');
  const sheetRun = result.runs.find((run) => run.program === 'mivo-sheet');
  // The pictures decode side by side.
  await Promise.all(result.sheets.map(async (sheet) => {
    const counts = sheetRun && sheetRun.stdout.split('\n').find((line) => line.startsWith(`* ${sheet.file}: `));
    await showSheet($('#sheets'), sheet, counts ? counts.slice(2) : sheet.file, $('#cell-info'), page.links);
    mark(`${sheet.file} drawn`);
  }));
  applyZoom($('#sheets'), $('#zoom').value);
  // The listing is of the converted font: the copy's blob, or the file picked.
  page.converted = blobs.has(result.converted) ? { name: result.converted, file: blobs.get(result.converted) }
    : (result.converted === page.font.name ? page.font : null);
}

function clearListing() {
  $('#listing-text').textContent = '';
  $('#listing-note').textContent = '';
  const link = $('#listing-file');
  if (link.href) URL.revokeObjectURL(link.href);
  link.removeAttribute('href');
  link.hidden = true;
}

function megabytes(bytes) {
  return `${(bytes / 1048576).toLocaleString('en', { maximumFractionDigits: 1 })} MB`;
}

// The first part of the listing, and the whole of it as a file.
function showListing(result) {
  const head = listingHead(result.head, result.size);
  $('#listing-text').textContent = new TextDecoder().decode(head.bytes);
  const shownLines = head.bytes.reduce((n, b) => n + (b === 10), 0);
  $('#listing-note').textContent = head.whole ? ''
    : `The first ${shownLines.toLocaleString('en')} of ${result.lines.toLocaleString('en')} lines; ` +
      `the whole listing (${megabytes(result.size)}) is in the file:`;
  const link = $('#listing-file');
  link.href = URL.createObjectURL(result.blob);
  link.download = `${page.converted.name}.txt`;
  link.textContent = `${page.converted.name}.txt`;
  link.hidden = false;
}

// Back to the conversion shown, once its listing ended or was cancelled.
function endListing() {
  dropListingWorker();
  page.listingRequest++;
  hideProgress();
  $('#listing').disabled = !page.converted;
  setState(page.shownState);
}

function onListingMessage(message) {
  if (message.id !== page.listingRequest || page.listingOf !== page.request) return;
  if (message.type === 'listing-progress') {
    $('#progress-text').textContent = `listing: ${message.lines.toLocaleString('en')} lines, ${megabytes(message.size)}`;
  } else if (message.type === 'listing') {
    showListing(message.result);
    endListing();
  } else if (message.type === 'error') {
    $('#listing-note').textContent = `# ${message.message}`;
    endListing();
  }
}

async function onWorkerMessage(message) {
  if (message.type === 'ready') {
    document.body.dataset.module = 'ready';
    return;
  }
  if (message.id !== page.request) return;
  if (message.type === 'progress') {
    $('#progress-text').textContent = `step ${message.step} of ${message.count}: ${message.program}`;
  } else if (message.type === 'result') {
    mark('result received');
    markWorkerStages(message.stages);
    hideProgress();
    await showResult(message.result);
    mark('sheets drawn');
    // A run begun while the pictures decoded owns the page now.
    if (message.id !== page.request) return;
    page.shownState = message.result.state;
    $('#listing').disabled = !page.converted;
    setState(message.result.state);
  } else if (message.type === 'error') {
    fail(`# ${message.message}`);
  }
}

function takeFile(file) {
  if (!file) return;
  // Each picked font's marks start afresh.
  performance.clearMarks();
  mark('font chosen');
  page.font = { name: file.name, file, serial: ++page.fontSerial };
  page.face = 0;
  $('#face-place').replaceChildren();
  start();
}

// The -d listing of the conversion shown; never while a conversion runs.
function listing() {
  if (!page.converted || document.body.dataset.state === 'busy') return;
  dropListingWorker();
  clearListing();
  const id = ++page.listingRequest;
  page.listingOf = page.request;
  setState('busy');
  $('#listing').disabled = true;
  $('#progress-text').textContent = 'listing';
  showProgressSoon();
  page.listingWorker = new Worker(page.workerUrl);
  page.listingWorker.onmessage = (event) => onListingMessage(event.data);
  page.listingWorker.onerror = (event) => {
    event.preventDefault();
    onListingMessage({ type: 'error', id, message: `the page's worker failed: ${event.message || 'unknown error'}` });
  };
  page.listingWorker.postMessage({ type: 'listing', id, font: page.converted });
}

function cancel() {
  if (page.listingWorker) {
    endListing();
    $('#listing-note').textContent = '# cancelled';
    return;
  }
  ++page.request;
  fail('# cancelled');
}

showPrepOptions();
$('#font').addEventListener('change', () => takeFile($('#font').files[0]));
$('#mode').addEventListener('change', start);
$('#prep-options').addEventListener('change', start);
$('#zoom').addEventListener('change', () => applyZoom($('#sheets'), $('#zoom').value));
$('#listing').addEventListener('click', listing);
$('#cancel').addEventListener('click', cancel);
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  takeFile(event.dataTransfer && event.dataTransfer.files[0]);
});
newWorker();
