// The chosen face: its row in #results, and below its lines, route,
// files, sheets; choosing a row shows them.
import { explanationOf } from './messages.js';
import { commandLine, groupFiles, parseCounts } from './route.js';
import { applyZoom, showSheet } from './sheet_view.js';
import { $, mark, page, remember, say } from './page_state.js';
import { clearListing, endListing, renderListingButton, showListingNote } from './listing_view.js';
import { askPreview, renderPreviewNote } from './preview_view.js';

// The programs' first "# " line of a face, if any.
export function troubleOf(row) {
  for (const line of logLines(row)) if (line.startsWith('# ')) return line;
  return null;
}

export function renderRow(row) {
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
  const chosen = row.result && row.result.route;
  const route = chosen
    ? say(!chosen.copied ? 'route.direct' : chosen.truetype ? 'route.copy-truetype' : 'route.copy') : '';
  // Each file's count is one phrase: the lines break only between them.
  const counts = document.createElement('span');
  counts.className = 'counts';
  counts.title = say('results.counts');
  for (const [i, c] of row.counts.entries()) {
    const phrase = document.createElement('span');
    phrase.className = 'count';
    phrase.textContent = say('counts.file', { file: c.file.replace(/^.*\./, '.'),
      glyphs: c.glyphs.toLocaleString(page.lang), characters: c.characters.toLocaleString(page.lang) });
    counts.append(...(i > 0 ? [say('counts.separator'), phrase] : [phrase]));
  }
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
    cell('route', route, say('results.route')), counts,
    cell('state', say(`state.${row.state}`), say('results.state')), trouble);
}

export function select(row) {
  if (page.selected === row) return;
  const before = page.selected;
  page.selected = row;
  if (before) renderRow(before);
  renderRow(row);
  endListing();
  renderDetails();
}


export function logLines(row) {
  const lines = [];
  // The listing of faces that chose the route is not repeated: the rows show it.
  for (const run of row.result ? row.result.runs : []) {
    lines.push(commandLine(run.program, run.args));
    if (run.stdout) lines.push(...run.stdout.replace(/\n$/, '').split('\n'));
    if (run.stderr) lines.push(...run.stderr.replace(/\n$/, '').split('\n'));
  }
  return [...lines, ...row.extraLines];
}

// The programs' lines as printed, each "# " line the page can explain
// followed by its explanation in the page's language.
export function renderLog(row) {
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

export function renderFaceChoice(row) {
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

export function fileLink(file) {
  const item = document.createElement('li');
  const link = document.createElement('a');
  if (!file.url) file.url = remember(URL.createObjectURL(file.blob));
  link.href = file.url;
  link.download = file.name;
  if (file.path) link.dataset.path = file.path;
  // A file of the face's folder shows where it goes: in that folder.
  link.textContent = file.path || file.name;
  item.append(link, ` (${say('files.bytes', { size: file.size.toLocaleString(page.lang) })})`);
  return item;
}

// The face's files as they go: the three for BTRON first, then the pictures.
export function renderFiles(row) {
  const place = $('#files');
  place.replaceChildren();
  if (!row || !row.result) return;
  const groups = groupFiles(row.files);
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

export async function renderSheets(row) {
  const place = $('#sheets');
  place.replaceChildren();
  $('#cell-info').value = say('cell.prompt');
  $('#cell-info').dataset.prompt = 'true';
  if (!row) return;
  const batch = page.batch;
  await Promise.all(row.sheets.map(async (sheet) => {
    const picture = row.files.find((file) => file.name === sheet.picture);
    if (picture && !picture.url) picture.url = remember(URL.createObjectURL(picture.blob));
    await showSheet(place, sheet, sheetCaption(row, sheet.file), picture ? picture.url : null, say, (info) => {
      if (!info) return;
      $('#cell-info').value = info;
      delete $('#cell-info').dataset.prompt;
    });
  }));
  if (batch !== page.batch || row !== page.selected) return;
  applyZoom(place, $('#zoom').value);
  if (row.sheets.length > 0) mark('sheets drawn');
}

// A sheet's caption, in the page's language, from mivo-sheet's counts.
export function sheetCaption(row, file) {
  const count = row.counts.find((c) => c.file === file);
  if (!count) return file;
  return say('sheet.caption', { file, set: count.set, characters: count.characters.toLocaleString(page.lang),
    glyphs: count.glyphs.toLocaleString(page.lang), without: (count.characters - count.glyphs).toLocaleString(page.lang) });
}

export function renderRoute(row) {
  const route = row && row.result && row.result.route;
  const sentences = [];
  if (route && route.truetype) sentences.push(say('route.sentence', { reason: say('route.cff') }));
  if (route && route.filled > 0) sentences.push(say('route.filled', { filled: route.filled }));
  $('#route').textContent = sentences.join(' ');
}

export function renderDetails({ sheets = true } = {}) {
  const row = page.selected;
  renderFaceChoice(row);
  renderRoute(row);
  renderLog(row);
  renderFiles(row);
  if (sheets) {
    page.sheetsDrawing = renderSheets(row);
  } else {
    for (const image of document.querySelectorAll('#sheets img[data-file]')) image.alt = say('sheet.alt', { file: image.dataset.file });
    for (const caption of document.querySelectorAll('#sheets figcaption[data-file]')) {
      caption.textContent = sheetCaption(row, caption.dataset.file);
    }
    if ($('#cell-info').dataset.prompt) $('#cell-info').value = say('cell.prompt');
  }
  if (sheets) clearListing();
  renderListingButton();
  if (page.listingShown) showListingNote();
  if (sheets) askPreview();
  else renderPreviewNote();
}
