// The page: the fonts picked, every face of each converted in the chosen
// mode by a pool of workers, one row per face (face_view.js), the listing
// (listing_view.js) and the text preview (preview_view.js) of the row chosen.
import { languages, pickLanguage } from './messages.js';
import { baseName, parseCounts, groupFiles, routeOptions } from './route.js';
import { applyZoom } from './sheet_view.js';
import { memberPart, readmeName, zipMembers, zipReadme } from './zip.js';
import { $, batchBusy, hasBtronFiles, hideProgress, mark, markWorkerStages, mode, page, remember, say, setState,
         showProgressSoon, updateProgress, updateState } from './page_state.js';
import { renderDetails, renderRow, select } from './face_view.js';
import { endListing, listing, renderListingButton, showListingNote } from './listing_view.js';
import { askPreview } from './preview_view.js';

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

// A checkbox in #prep-options for each of route.js's routeOptions, ticked
// as mivo-btron's defaults are.
function showRouteOptions() {
  $('#prep-options').replaceChildren(...routeOptions.map((option) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = option.id;
    box.checked = true;
    box.dataset.offFlag = option.offFlag;
    const words = document.createElement('span');
    words.dataset.label = option.label;
    label.append(box, words);
    return label;
  }));
}

// mivo-btron's flags for the boxes of #prep-options that are unticked, in
// the order of route.js's routeOptions.
function chosenRouteOptions() {
  return [...document.querySelectorAll('#prep-options input[type=checkbox][data-off-flag]')]
    .filter((box) => !box.checked).map((box) => box.dataset.offFlag);
}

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

async function sameBytes(a, b) {
  const [x, y] = await Promise.all([a.arrayBuffer(), b.arrayBuffer()]);
  const u = new Uint8Array(x), v = new Uint8Array(y);
  return u.every((byte, i) => byte === v[i]);
}

// One file picked twice (dropped twice, say) is one font; two files of one
// name (from two folders) are two, unless they are the same bytes, which
// give the same files.
async function distinctFiles(files) {
  const kept = [];
  for (const file of files) {
    let again = false;
    for (const other of kept) {
      if (other.name !== file.name || other.size !== file.size) continue;
      if (other === file || (other.lastModified === file.lastModified && await sameBytes(other, file))) again = true;
      if (again) break;
    }
    if (!again) kept.push(file);
  }
  return kept;
}

let lastPick = 0;

async function takeFiles(files) {
  const picked = [...(files || [])];
  if (picked.length === 0) return;
  // Each batch's marks start afresh.
  performance.clearMarks();
  mark('font chosen');
  const pick = ++lastPick;
  const fonts = await distinctFiles(picked);
  if (pick !== lastPick) return;  // a later pick replaced this one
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
  const options = { routeOptions: chosenRouteOptions() };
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
                result: null, files: [], sheets: [], counts: [], extraLines: [], converted: null, listed: null,
                element: null };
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
    listed = await page.pool.ask({ type: 'faces', font, language: page.lang });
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
    const answer = await page.pool.ask({ type: 'convert', language: page.lang, font: row.font, fonts: row.fonts, face: row.face,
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

// The files move into Blobs (out of the page's heap); the sheets keep
// their BTRON bytes, small, for the cells.
function takeResult(row, result) {
  row.result = { runs: result.runs, route: result.route, converted: result.converted };
  row.files = result.offered.map(({ name, path, bytes }) => ({ name, path, blob: new Blob([bytes]), size: bytes.length }));
  const font = row.files.find((file) => file.path && file.name === result.converted);
  // A serial of its own, so that a worker reads it once for all its runs.
  row.converted = font ? { name: font.name, file: font.blob, serial: ++page.serial } : null;
  // A single font that gave no folder can still be listed: its listing may tell why.
  row.listed = row.converted || (row.fonts && !row.fonts.collection ? row.font : null);
  row.sheets = result.sheets.map(({ png, ...sheet }) => sheet);
  row.counts = result.runs.filter((run) => run.program === 'mivo-sheet').flatMap((run) => parseCounts(run.stdout));
  row.state = result.state;
}

function zipName() {
  if (page.files.length === 1) return `${memberPart(baseName(page.files[0].name))}.zip`;
  return 'mivo-fonts.zip';
}

async function downloadAll(event) {
  const link = $('#download-all');
  // Made for this batch, its README in this language: the browser downloads it.
  const made = `${page.batch} ${page.lang}`;
  if (link.dataset.batch === made) return;
  event.preventDefault();
  const batch = page.batch;
  const faces = page.rows.filter(hasBtronFiles).map((row) => {
    const groups = groupFiles(row.files);
    return { btron: groups.btron, pictures: groups.pictures };
  });
  const files = zipMembers(faces);
  const readme = new Blob([zipReadme(files, say)], { type: 'text/plain' });
  const members = [{ path: readmeName, blob: readme }, ...files.map(({ path, blob }) => ({ path, blob }))];
  $('#progress-text').textContent = say('progress.zip');
  $('#progress').hidden = false;
  try {
    const answer = await page.pool.ask({ type: 'zip', members });
    if (batch !== page.batch) return;
    link.href = remember(URL.createObjectURL(answer.blob));
    link.download = zipName();
    link.dataset.batch = made;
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

showRouteOptions();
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
// A pinch leaves the listed zooms: the list then shows the pinched scale, so
// that choosing "fit" or 100 % again is a change.
$('#sheets').addEventListener('pinch-zoom', (event) => {
  const pinched = $('#zoom-pinched');
  pinched.value = String(event.detail.scale);
  pinched.textContent = `${Math.round(event.detail.scale * 100)} %`;
  $('#zoom').value = pinched.value;
});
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
