// The page: the font, face and mode chosen, the worker that runs the
// programs, and what they printed and wrote.
import { prepOptions } from './route.js';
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
  clearTimeout(page.progressTimer);
  $('#progress').hidden = true;
  $('#log').textContent += `${line}\n`;
  setState('failed');
  dropWorker();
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
  clearTimeout(page.progressTimer);
  if (document.body.dataset.state === 'busy') dropWorker();
  const id = ++page.request;
  setState('busy');
  $('#listing').disabled = true;
  $('#progress-text').textContent = 'working';
  page.progressTimer = setTimeout(() => { $('#progress').hidden = false; }, progressDelayMs);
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
  $('#listing-text').textContent = '';
  $('#listing-file').hidden = true;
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
  $('#listing').disabled = !page.converted;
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
    clearTimeout(page.progressTimer);
    $('#progress').hidden = true;
    await showResult(message.result);
    mark('sheets drawn');
    if (message.id === page.request) setState(message.result.state);
  } else if (message.type === 'listing') {
    const { result } = message;
    $('#listing-text').textContent = result.stdout;
    const link = $('#listing-file');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([result.stdout], { type: 'text/plain' }));
    link.download = `${page.converted.name}.txt`;
    link.hidden = false;
    $('#listing').disabled = false;
    setState(result.status === 0 ? 'done' : 'failed');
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

function listing() {
  if (!page.converted) return;
  clearTimeout(page.progressTimer);
  const id = ++page.request;
  setState('busy');
  $('#listing').disabled = true;
  worker().postMessage({ type: 'listing', id, font: page.converted });
}

function cancel() {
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
