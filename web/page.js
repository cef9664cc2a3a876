// The page: the fonts picked, every face of each converted in the chosen
// mode by a pool of workers, one row per face, and for the row chosen what
// the programs printed and wrote, its sheets and its listing.
import { explanationOf, languages, pickLanguage, text } from './messages.js';
import { createPool } from './pool.js';
import { groupFiles, listingHead, parseCounts, prepOptions } from './route.js';
import { applyZoom, showSheet } from './sheet_view.js';
import { zipMembers } from './zip.js';

// Put in by the build step: the worker's source, module included.
const workerSource = WORKER_SOURCE;

const query = new URLSearchParams(location.search);
// After this long a run shows its progress and can be cancelled
// (mivo.html?progress-after=MS sets it, for tests).
const progressDelayMs = Number(query.get('progress-after') ?? 1500);
// As many workers as the computer has cores, up to 8.
const workerCount = Math.max(1, Math.min(8, navigator.hardwareConcurrency || 2));

const $ = (selector) => document.querySelector(selector);
const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
const page = {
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

const say = (key, params) => text(page.lang, key, params);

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

// Until the batch's last face has ended and its end is shown.
function batchBusy() {
  return page.batchRunning;
}

// busy while a face converts or a listing runs; then done if any face
// converted, failed if none did.
function updateState() {
  if (page.rows.length === 0) setState(page.files.length ? 'busy' : 'idle');
  else if (batchBusy() || page.listingBusy) setState('busy');
  else setState(page.rows.some((row) => row.state === 'done') ? 'done' : 'failed');
}

function remember(url) {
  page.urls.push(url);
  return url;
}

function mode() {
  return $('#mode').value;
}

// ---- language

function savedLanguage() {
  try {
    return localStorage.getItem('mivo-lang');
  } catch {
    return null;
  }
}

function applyLanguage(lang) {
  page.lang = lang;
  document.documentElement.lang = lang;
  $('#lang').value = lang;
  document.title = say('page.title');
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = say(element.dataset.text);
  for (const box of document.querySelectorAll('#prep-options [data-label]')) box.textContent = ` ${say(box.dataset.label)}`;
  $('#results').dataset.empty = say('results.empty');
  if (!page.preview.edited) $('#preview-text').value = say('preview.sample');
  for (const row of page.rows) renderRow(row);
  renderDetails({ sheets: false });
  updateProgress();
}

// ---- controls

// A checkbox in #prep-options for each of route.js's prepOptions.
function showPrepOptions() {
  $('#prep-options').replaceChildren(...prepOptions.map((option) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = option.id;
    box.dataset.option = option.flag;
    const words = document.createElement('span');
    words.dataset.label = option.label;
    label.append(box, words);
    return label;
  }));
}

// mivo-prep's options from their controls in #prep-options, in the order
// of route.js's prepOptions.
function chosenPrepOptions() {
  return [...document.querySelectorAll('#prep-options input[type=checkbox][data-option]')]
    .filter((box) => box.checked).map((box) => box.dataset.option);
}

function showProgressSoon() {
  clearTimeout(page.progressTimer);
  page.progressTimer = setTimeout(() => { $('#progress').hidden = false; }, progressDelayMs);
}

function hideProgress() {
  clearTimeout(page.progressTimer);
  $('#progress').hidden = true;
}

function updateProgress() {
  if (page.listingBusy) return;
  const ended = page.rows.filter((row) => row.state !== 'busy').length;
  $('#progress-text').textContent = page.rows.length === 0 ? say('progress.working')
    : say('progress.batch', { done: ended, total: page.rows.length });
}

// ---- the batch

function clearBatch() {
  for (const url of page.urls) URL.revokeObjectURL(url);
  page.urls = [];
  page.rows = [];
  page.selected = null;
  $('#results').replaceChildren();
  const all = $('#download-all');
  all.hidden = true;
  all.removeAttribute('href');
  delete all.dataset.batch;
  renderDetails();
}

function takeFiles(files) {
  const fonts = [...(files || [])];
  if (fonts.length === 0) return;
  // Each batch's marks start afresh.
  performance.clearMarks();
  mark('font chosen');
  page.files = fonts.map((file) => ({ name: file.name, file, serial: ++page.serial }));
  startBatch();
}

// Converts every face of every file picked, in the chosen mode; replaces
// the batch under way, if any.
function startBatch() {
  if (page.files.length === 0) return;
  page.batchRunning = true;
  endListing();
  page.pool.cancelAll();
  const batch = ++page.batch;
  clearBatch();
  setState('busy');
  updateProgress();
  showProgressSoon();
  const options = { prepOptions: chosenPrepOptions() };
  const chosenMode = mode();
  mark('request posted');
  Promise.all(page.files.map((font) => runFile(batch, font, chosenMode, options))).then(async () => {
    // The chosen face's sheets are drawn before the batch is said to be done.
    await page.sheetsDrawing;
    if (batch !== page.batch) return;
    mark('batch ended');
    page.batchRunning = false;
    page.pool.trim();
    hideProgress();
    $('#download-all').hidden = !page.rows.some(hasBtronFiles);
    renderListingButton();
    updateState();
  });
}

let rowNumber = 0;

function addRow(font, after = null) {
  const row = { number: ++rowNumber, font, index: '', face: 0, fonts: null, family: '', style: '', state: 'busy',
                result: null, files: [], sheets: [], counts: [], extraLines: [], converted: null, element: null };
  const element = document.createElement('div');
  element.dataset.face = String(row.number);
  element.setAttribute('role', 'option');
  element.tabIndex = 0;
  element.addEventListener('click', () => select(row));
  element.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      select(row);
    }
  });
  row.element = element;
  if (after) {
    page.rows.splice(page.rows.indexOf(after) + 1, 0, row);
    after.element.after(element);
  } else {
    page.rows.push(row);
    $('#results').append(element);
  }
  renderRow(row);
  if (!page.selected) select(row);
  return row;
}

async function runFile(batch, font, chosenMode, options) {
  const first = addRow(font);
  let listed;
  try {
    listed = await page.pool.ask({ type: 'faces', font });
  } catch (error) {
    if (batch === page.batch) endRow(first, error);
    return;
  }
  if (batch !== page.batch) return;
  const { fonts } = listed;
  const faces = fonts.collection ? fonts.faces : [fonts.faces[0] || { index: 0, family: '', style: '' }];
  const rows = [];
  let previous = null;
  for (const face of faces) {
    const row = previous ? addRow(font, previous) : first;
    Object.assign(row, { fonts, face: face.index, index: fonts.collection ? String(face.index) : '',
                         family: face.family, style: face.style });
    renderRow(row);
    rows.push(row);
    previous = row;
  }
  updateProgress();
  if (page.selected && rows.includes(page.selected)) renderDetails();
  await Promise.all(rows.map((row) => convertRow(batch, row, chosenMode, options)));
}

async function convertRow(batch, row, chosenMode, options) {
  try {
    const answer = await page.pool.ask({ type: 'convert', font: row.font, fonts: row.fonts, face: row.face,
                                         mode: chosenMode, options });
    if (batch !== page.batch) return;
    mark('result received');
    markWorkerStages(answer.stages);
    takeResult(row, answer.result);
    endRow(row);
  } catch (error) {
    if (batch === page.batch) endRow(row, error);
  }
}

// A face has ended: with its result taken, or with `error` (cancelled, or
// its worker failed).
function endRow(row, error = null) {
  if (error) {
    row.state = 'failed';
    row.extraLines.push(error.message === 'cancelled' ? '# cancelled' : `# ${error.message}`);
  }
  renderRow(row);
  if (row === page.selected) renderDetails();
  updateProgress();
  updateState();
}

function hasBtronFiles(row) {
  return row.files.some((file) => /\.(zen|han)$/.test(file.name));
}

// The files move into Blobs (out of the page's heap); the sheets keep
// their BTRON bytes, small, for the cells.
function takeResult(row, result) {
  row.result = { runs: result.runs, route: result.route, converted: result.converted };
  row.files = result.offered.map(({ name, bytes }) => ({ name, blob: new Blob([bytes]), size: bytes.length }));
  const wroteBtron = hasBtronFiles(row);
  if (wroteBtron && result.converted === row.font.name) {
    row.files.unshift({ name: row.font.name, blob: row.font.file, size: row.font.file.size });
  }
  const copy = row.files.find((file) => file.name === result.converted);
  // A serial of its own, so that a worker reads it once for all its runs.
  const serial = copy && copy.blob === row.font.file ? row.font.serial : ++page.serial;
  row.converted = copy ? { name: copy.name, file: copy.blob, serial } : null;
  row.sheets = result.sheets.map(({ png, ...sheet }) => sheet);
  row.counts = result.runs.filter((run) => run.program === 'mivo-sheet').flatMap((run) => parseCounts(run.stdout));
  row.state = result.state;
}

// The programs' first "# " line of a face, if any.
function troubleOf(row) {
  for (const line of logLines(row)) if (line.startsWith('# ')) return line;
  return null;
}

function renderRow(row) {
  const element = row.element;
  element.dataset.font = row.font.name;
  element.dataset.index = row.index;
  element.dataset.state = row.state;
  element.setAttribute('aria-selected', String(row === page.selected));
  const cell = (className, value, title) => {
    const span = document.createElement('span');
    span.className = className;
    span.textContent = value;
    if (title) span.title = title;
    return span;
  };
  const route = row.result && row.result.route ? say(row.result.route.route === 'copy' ? 'route.copy' : 'route.direct') : '';
  const counts = row.counts.map((c) => say('counts.file', { file: c.file.replace(/^.*\./, '.'),
    glyphs: c.glyphs.toLocaleString(page.lang), characters: c.characters.toLocaleString(page.lang) })).join(', ');
  const trouble = document.createElement('span');
  trouble.className = 'trouble';
  const line = row.state === 'failed' ? troubleOf(row) : null;
  if (line) {
    const code = document.createElement('code');
    code.textContent = line;
    const key = explanationOf(line);
    trouble.append(code, key ? ` ${say(key)}` : '');
  }
  element.replaceChildren(
    cell('file', row.index === '' ? row.font.name : `${row.font.name} #${row.index}`),
    cell('family', row.family, say('results.family')), cell('style', row.style, say('results.style')),
    cell('route', route, say('results.route')), cell('counts', counts, say('results.counts')),
    cell('state', say(`state.${row.state}`), say('results.state')), trouble);
}

function select(row) {
  if (page.selected === row) return;
  const before = page.selected;
  page.selected = row;
  if (before) renderRow(before);
  renderRow(row);
  endListing();
  renderDetails();
}

// ---- the chosen face

function commandLine(run) {
  return ['$', run.program, ...run.args].join(' ');
}

function logLines(row) {
  const lines = [];
  // The listing of faces that chose the route is not repeated: the rows show it.
  for (const run of row.result ? row.result.runs : []) {
    lines.push(commandLine(run));
    if (run.stdout) lines.push(...run.stdout.replace(/\n$/, '').split('\n'));
    if (run.stderr) lines.push(...run.stderr.replace(/\n$/, '').split('\n'));
  }
  return [...lines, ...row.extraLines];
}

// The programs' lines as printed, each "# " line the page can explain
// followed by its explanation in the page's language.
function renderLog(row) {
  const log = $('#log');
  log.replaceChildren();
  if (!row) return;
  const parts = [];
  for (const line of logLines(row)) {
    parts.push(`${line}\n`);
    const key = line.startsWith('# ') ? explanationOf(line) : null;
    if (key) {
      const explain = document.createElement('span');
      explain.className = 'explain';
      explain.lang = page.lang;
      explain.textContent = `→ ${say(key)}\n`;
      parts.push(explain);
    }
  }
  log.append(...parts);
}

function renderFaceChoice(row) {
  const place = $('#face-place');
  if (!row || !row.fonts || !row.fonts.collection) {
    place.replaceChildren();
    return;
  }
  const label = document.createElement('label');
  const words = document.createElement('span');
  words.textContent = `${say('face.label')} (${row.font.name})`;
  const choice = document.createElement('select');
  choice.id = 'face';
  for (const face of row.fonts.faces) {
    const option = document.createElement('option');
    option.value = String(face.index);
    option.textContent = `${face.index}: ${face.family} ${face.style}`.trim();
    choice.append(option);
  }
  choice.value = String(row.face);
  choice.addEventListener('change', () => {
    const chosen = page.rows.find((r) => r.font === row.font && r.face === Number(choice.value));
    if (chosen) select(chosen);
  });
  label.append(words, choice);
  place.replaceChildren(label);
}

function fileLink(file) {
  const item = document.createElement('li');
  const link = document.createElement('a');
  if (!file.url) file.url = remember(URL.createObjectURL(file.blob));
  link.href = file.url;
  link.download = file.name;
  link.textContent = file.name;
  item.append(link, ` (${say('files.bytes', { size: file.size.toLocaleString(page.lang) })})`);
  return item;
}

// The face's files as they go: the three for BTRON first, then the pictures.
function renderFiles(row) {
  const place = $('#files');
  place.replaceChildren();
  if (!row || !row.result) return;
  const groups = groupFiles(row.files, row.result.converted);
  for (const [key, files] of [['files.btron', groups.btron], ['files.pictures', groups.pictures], ['files.other', groups.other]]) {
    if (files.length === 0) continue;
    const heading = document.createElement('h3');
    heading.textContent = say(key);
    const list = document.createElement('ul');
    list.dataset.group = key.slice(6);
    list.append(...files.map(fileLink));
    place.append(heading);
    if (key === 'files.btron') {
      const note = document.createElement('p');
      note.className = 'note';
      note.textContent = say('files.note');
      place.append(note);
    }
    place.append(list);
  }
}

async function renderSheets(row) {
  const place = $('#sheets');
  place.replaceChildren();
  $('#cell-info').value = say('cell.prompt');
  $('#cell-info').dataset.prompt = 'true';
  if (!row) return;
  const batch = page.batch;
  await Promise.all(row.sheets.map(async (sheet) => {
    const picture = row.files.find((file) => file.name === `${sheet.file}.png`);
    if (picture && !picture.url) picture.url = remember(URL.createObjectURL(picture.blob));
    const counts = row.result.runs.find((run) => run.program === 'mivo-sheet');
    const line = counts && counts.stdout.split('\n').find((l) => l.startsWith(`* ${sheet.file}: `));
    await showSheet(place, sheet, line ? line.slice(2) : sheet.file, picture ? picture.url : null, say, (info) => {
      if (!info) return;
      $('#cell-info').value = info;
      delete $('#cell-info').dataset.prompt;
    });
  }));
  if (batch !== page.batch || row !== page.selected) return;
  applyZoom(place, $('#zoom').value);
  if (row.sheets.length > 0) mark('sheets drawn');
}

function renderRoute(row) {
  const route = row && row.result && row.result.route;
  $('#route').textContent = route && route.reason
    ? say('route.sentence', { reason: say(route.reason, route.reasonParams) }) : '';
}

function renderDetails({ sheets = true } = {}) {
  const row = page.selected;
  renderFaceChoice(row);
  renderRoute(row);
  renderLog(row);
  renderFiles(row);
  if (sheets) {
    page.sheetsDrawing = renderSheets(row);
  } else {
    for (const image of document.querySelectorAll('#sheets img[data-file]')) image.alt = say('sheet.alt', { file: image.dataset.file });
    if ($('#cell-info').dataset.prompt) $('#cell-info').value = say('cell.prompt');
  }
  if (sheets) clearListing();
  renderListingButton();
  if (page.listingShown) showListingNote();
  if (sheets) askPreview();
  else renderPreviewNote();
}

// ---- the text preview

function clearPreview() {
  const image = $('#preview img');
  if (page.preview.url) URL.revokeObjectURL(page.preview.url);
  page.preview.url = null;
  page.preview.shown = null;
  image.removeAttribute('src');
  image.hidden = true;
  $('#preview').dataset.missing = '0';
  $('#preview-note').textContent = '';
}

function renderPreviewNote() {
  const shown = page.preview.shown;
  if (!shown) return;
  $('#preview img').alt = say('preview.alt', { file: shown.file });
  $('#preview-note').textContent = shown.missing > 0
    ? say('preview.missing', { missing: shown.missing, characters: shown.characters })
    : say('preview.all', { characters: shown.characters });
}

// Draws the text of #preview-text from the chosen face's files, by
// mivo-sheet --text in the preview's worker; while one is drawn, the next
// waits, and only the text last typed is drawn after it.
async function askPreview() {
  const row = page.selected;
  if (!row || !row.converted || !hasBtronFiles(row)) {
    clearPreview();
    return;
  }
  if (page.preview.busy) {
    page.preview.again = true;
    return;
  }
  page.preview.busy = true;
  page.preview.again = false;
  const text = $('#preview-text').value;
  const btron = row.files.filter((file) => /\.(zen|han)$/.test(file.name)).map(({ name, blob }) => ({ name, blob }));
  mark('preview asked');
  let answer = null;
  try {
    answer = await page.previewPool.ask({ type: 'text', font: row.converted, btron, text });
  } catch {
    // a batch replaced the face, or the worker failed: the next ask draws again
  }
  page.preview.busy = false;
  if (answer && row === page.selected && answer.png) {
    const image = $('#preview img');
    if (page.preview.url) URL.revokeObjectURL(page.preview.url);
    page.preview.url = URL.createObjectURL(new Blob([answer.png], { type: 'image/png' }));
    image.src = page.preview.url;
    image.hidden = false;
    await image.decode().catch(() => {});
    page.preview.shown = { file: row.converted.name, missing: answer.missing, characters: answer.characters };
    $('#preview').dataset.missing = String(answer.missing);
    renderPreviewNote();
    mark('preview drawn');
  }
  if (page.preview.again || row !== page.selected) askPreview();
}

// ---- the listing

function renderListingButton() {
  const row = page.selected;
  $('#listing').disabled = !row || !row.converted || row.state === 'busy' || batchBusy() || page.listingBusy;
}

function clearListing() {
  page.listingShown = null;
  $('#listing-text').textContent = '';
  $('#listing-note').textContent = '';
  const link = $('#listing-file');
  if (link.href) URL.revokeObjectURL(link.href);
  link.removeAttribute('href');
  link.hidden = true;
}

function megabytes(bytes) {
  return say('size.mb', { size: (bytes / 1048576).toLocaleString(page.lang, { maximumFractionDigits: 1 }) });
}

function showListingNote() {
  const shown = page.listingShown;
  if (!shown) return;
  $('#listing-note').textContent = shown.cancelled ? '# cancelled' : shown.whole ? ''
    : say('listing.note', { shown: shown.shownLines.toLocaleString('en'), lines: shown.lines.toLocaleString('en'),
                            size: megabytes(shown.size) });
}

// The first part of the listing, and the whole of it as a file.
function showListing(row, result) {
  const head = listingHead(result.head, result.size);
  $('#listing-text').textContent = new TextDecoder().decode(head.bytes);
  page.listingShown = { whole: head.whole, size: result.size, lines: result.lines,
                        shownLines: head.bytes.reduce((n, b) => n + (b === 10), 0) };
  showListingNote();
  const link = $('#listing-file');
  link.href = URL.createObjectURL(result.blob);
  link.download = `${row.converted.name}.txt`;
  link.textContent = `${row.converted.name}.txt`;
  link.hidden = false;
}

// Ends the listing under way, if any; the conversion shown stays.
function endListing() {
  if (!page.listingBusy) return;
  page.listingBusy = false;
  page.listingRequest++;
  page.listingPool.cancelAll();
  hideProgress();
  updateProgress();
  renderListingButton();
  updateState();
}

// The -d listing of the face chosen; never while a conversion runs.
async function listing() {
  const row = page.selected;
  if (!row || !row.converted || batchBusy() || page.listingBusy) return;
  clearListing();
  const id = ++page.listingRequest;
  page.listingBusy = true;
  renderListingButton();
  updateState();
  $('#progress-text').textContent = say('progress.listing', { lines: 0, size: megabytes(0) });
  showProgressSoon();
  const current = () => id === page.listingRequest && row === page.selected;
  try {
    const answer = await page.listingPool.ask({ type: 'listing', font: row.converted }, {
      onProgress: (message) => {
        if (current()) {
          $('#progress-text').textContent = say('progress.listing', { lines: message.lines.toLocaleString('en'),
                                                                        size: megabytes(message.size) });
        }
      },
    });
    if (!current()) return;
    showListing(row, answer.result);
  } catch (error) {
    if (!current()) return;
    $('#listing-note').textContent = `# ${error.message}`;
  }
  page.listingBusy = false;
  hideProgress();
  renderListingButton();
  updateState();
}

// ---- the one .zip

function zipName() {
  if (page.files.length === 1) return `${page.files[0].name.replace(/\.[^.]*$/, '')}.zip`;
  return 'mivo-fonts.zip';
}

async function downloadAll(event) {
  const link = $('#download-all');
  if (link.dataset.batch === String(page.batch)) return;  // made: the browser downloads it
  event.preventDefault();
  const batch = page.batch;
  const faces = page.rows.filter(hasBtronFiles).map((row) => {
    const groups = groupFiles(row.files, row.result.converted);
    return { font: row.font.name, files: [...groups.btron, ...groups.pictures] };
  });
  const members = zipMembers(faces).map(({ path, blob }) => ({ path, blob }));
  $('#progress-text').textContent = say('progress.zip');
  $('#progress').hidden = false;
  try {
    const answer = await page.pool.ask({ type: 'zip', members });
    if (batch !== page.batch) return;
    link.href = remember(URL.createObjectURL(answer.blob));
    link.download = zipName();
    link.dataset.batch = String(batch);
    link.click();
  } catch (error) {
    // A batch that replaced this one has its own .zip.
  } finally {
    if (batch === page.batch && !batchBusy()) hideProgress();
  }
}

function cancel() {
  if (page.listingBusy) {
    endListing();
    page.listingShown = { cancelled: true };
    showListingNote();
    return;
  }
  page.pool.cancelAll();
}

showPrepOptions();
applyLanguage(pickLanguage(navigator.languages, savedLanguage()));
$('#lang').addEventListener('change', () => {
  const lang = $('#lang').value;
  if (!languages.includes(lang)) return;
  try {
    localStorage.setItem('mivo-lang', lang);
  } catch {
    // a browser that keeps nothing for a file:// page: the choice lasts as long as the page
  }
  applyLanguage(lang);
});
$('#preview-text').addEventListener('input', () => {
  page.preview.edited = true;
  askPreview();
});
$('#font').addEventListener('change', () => takeFiles($('#font').files));
$('#mode').addEventListener('change', startBatch);
$('#prep-options').addEventListener('change', startBatch);
$('#zoom').addEventListener('change', () => applyZoom($('#sheets'), $('#zoom').value));
$('#listing').addEventListener('click', listing);
$('#cancel').addEventListener('click', cancel);
$('#download-all').addEventListener('click', downloadAll);
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  takeFiles(event.dataTransfer && event.dataTransfer.files);
});
document.body.dataset.module = 'loading';
page.pool.warm();
