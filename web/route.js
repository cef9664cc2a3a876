// The page's logic, apart from the page: which route a font takes, which
// programs run with which arguments, and which files are offered. Every run
// goes through `run(program, args, files)` of the module, so each file
// offered is what the command-line pipeline writes:
//   mivo FONT [MODE]                              (a font mivo converts as it stands)
//   mivo-prep FONT [-i N], then mivo COPY [MODE]  (any other font, every collection member)
//   then mivo-sheet on the font that was converted.

import { englishLines } from './program_lines.js';

export const modeArguments = { jis: [], gb: ['-gb'], ksc: ['-ksc'] };

// The names the programs give their files, as the page needs them: a font
// file's base name, by mivo's rule (up to its last '.', unless that is its
// first character), and whether a file is a BTRON one.
export function baseName(fileName) {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}

export function isBtronFile(name) {
  return /\.(zen|han)$/.test(name);
}

// A file of the run's folder as a program's argument: a name that begins
// with '-' would be taken for an option, so it goes as ./NAME, as the
// programs' own advice writes it. The programs then print ./NAME, and
// folderName turns that back into the folder's name.
export function fileArgument(name) {
  return name.startsWith('-') ? `./${name}` : name;
}

export function folderName(printed) {
  return printed.startsWith('./') ? printed.slice(2) : printed;
}

// A run as the log shows it, "$ mivo 'My Font.ttf' -gb": a command that a
// POSIX shell runs as it reads. A word with anything a shell would act on
// goes in single quotes, a quote in it as '\''.
export function commandLine(program, args) {
  const quoted = (word) => (/^[\w@%+=:,./\u00a0-\u2027\u202f-\u2065\u206a-\uffff\u{10000}-\u{10ffff}-]+$/u.test(word) ? word
    : `'${word.replace(/'/g, "'\\''")}'`);
  return ['$', program, ...args.map(quoted)].join(' ');
}

// Options of mivo-prep that the page passes through, each a flag with its
// checkbox (input#ID in #prep-options) and the key of its label's text;
// they follow -i, as in mivo-prep's usage. The list is the one place to add
// them.
export const prepOptions = [
  { flag: '--windows-forms', id: 'windows-forms', label: 'option.windows-forms' },
];

// The fonts of a file as `mivo-prep FONT -l` lists them, in either language.
export function parseFaces(listing) {
  const faces = [];
  let collection = false;
  let face = null;
  for (const line of englishLines(listing).split('\n')) {
    if (/^\* a collection of \d+ fonts$/.test(line)) collection = true;
    const start = /^\* font (\d+)$/.exec(line);
    if (start) {
      face = { index: Number(start[1]), family: '', style: '', converts: false };
      faces.push(face);
      continue;
    }
    const field = /^(\w+)\t+: (.*)$/.exec(line);
    if (!face || !field) continue;
    if (field[1] === 'family') face.family = field[2];
    else if (field[1] === 'style') face.style = field[2];
    else if (field[1] === 'mivo') face.converts = field[2] === 'converts it as it is';
  }
  return { collection, faces };
}

// The route for one face: 'direct' (mivo reads the font itself) or 'copy'
// (mivo-prep's copy first), with the key of the reason the page gives for a
// copy (messages.js) and its parameters.
export function chooseRoute(fontName, fonts, face, options = []) {
  const chosen = fonts.faces.find((f) => f.index === face);
  if (!chosen) return { route: 'direct', reason: '' };
  const prepArgs = [fileArgument(fontName), ...(fonts.collection ? ['-i', String(face)] : []), ...options];
  const copy = (reason, reasonParams = {}) => ({ route: 'copy', prepArgs, reason, reasonParams });
  if (fonts.collection) {
    return copy(chosen.converts ? 'route.collection-converts' : 'route.collection-refused', { face });
  }
  if (!chosen.converts) return copy('route.refused');
  if (options.length > 0) return copy('route.options', { options: options.join(' ') });
  return { route: 'direct', reason: '' };
}

// The sheets as mivo-sheet prints them, by the name of the BTRON file each
// shows (its count line comes first): the picture's name and its grid,
// "* F.zen: JIS X 0208, ..." then "* F.zen.png: 94 x 84 cells of 32 px from
// (72, 114), 3097 x 2819 px". Names as the folder has them.
export function parseGrids(stdout) {
  const grids = {};
  const pattern = /^\* (.+): (\d+) x (\d+) cells of (\d+) px from \((\d+), (\d+)\), (\d+) x (\d+) px$/;
  let shown = null;
  for (const line of englishLines(stdout).split('\n')) {
    const count = parseCounts(line)[0];
    if (count) shown = count.file;
    const m = pattern.exec(line);
    if (!m || shown === null) continue;
    const [columns, lines, pitch, x, y, width, height] = m.slice(2).map(Number);
    grids[shown] = { picture: folderName(m[1]), columns, lines, pitch, x, y, width, height };
    shown = null;
  }
  return grids;
}

// The faces of a font file, by `mivo-prep FONT -l`: the run and what it lists.
export function listFaces(run, font) {
  const args = [fileArgument(font.name), '-l'];
  const result = run('mivo-prep', args, { [font.name]: font.bytes });
  const record = { program: 'mivo-prep', args, status: result.status, stdout: result.stdout, stderr: result.stderr };
  return { run: record, fonts: parseFaces(result.stdout) };
}

// Converts face `face` of a font whose faces are `fonts` (listFaces) in mode
// `mode`, with the runs in the order the pipeline makes them.
// `progress(step, count, program)` is told before each run. Returns what the
// page shows: every run (program, args, status, stdout, stderr), the files
// offered (name -> bytes, in the order written), the BTRON files with their
// pictures and grids, the name of the font converted, and 'done' or
// 'failed'.
export function convertFace(run, font, fonts, face, mode, options = {}, progress = () => {}) {
  const { name, bytes } = font;
  const prepOptionArgs = options.prepOptions || [];
  const runs = [];
  const offered = [];
  const route = chooseRoute(name, fonts, face, prepOptionArgs);
  const count = route.route === 'direct' ? 2 : 3;
  const step = (program, args, files) => {
    progress(runs.length + 1, count, program);
    const result = run(program, args, files);
    runs.push({ program, args, status: result.status, stdout: result.stdout, stderr: result.stderr });
    return result;
  };
  const finish = (state, extra = {}) => ({ state, runs, offered, sheets: [], fonts, route, ...extra });

  let converted = { name, bytes };
  if (route.route === 'copy') {
    const prep = step('mivo-prep', route.prepArgs, { [name]: bytes });
    const copies = Object.entries(prep.files);
    for (const [copyName, copyBytes] of copies) offered.push({ name: copyName, bytes: copyBytes });
    if (prep.status !== 0 || copies.length !== 1) return finish('failed');
    converted = { name: copies[0][0], bytes: copies[0][1] };
  }

  const conversion = step('mivo', [fileArgument(converted.name), ...modeArguments[mode]],
                          { [converted.name]: converted.bytes });
  const btron = Object.entries(conversion.files).filter(([n]) => isBtronFile(n));
  for (const [n, b] of btron) offered.push({ name: n, bytes: b });
  if (conversion.status !== 0) return finish('failed', { converted: converted.name });

  const sheetFiles = { [converted.name]: converted.bytes };
  for (const [n, b] of btron) sheetFiles[n] = b;
  const sheet = step('mivo-sheet', [fileArgument(converted.name)], sheetFiles);
  const grids = parseGrids(sheet.stdout);
  const sheets = [];
  for (const [n, b] of btron) {
    const { picture = null, ...grid } = grids[n] || {};
    const png = picture && sheet.files[picture];
    if (png) offered.push({ name: picture, bytes: png });
    sheets.push({ file: n, bytes: b, picture: png ? picture : null, png: png || null, grid: picture ? grid : null });
  }
  return finish(sheet.status === 0 ? 'done' : 'failed', { sheets, converted: converted.name });
}

// listFaces, then convertFace: the whole pipeline for one face, every run
// included.
export function convertFont(run, font, face, mode, options = {}, progress = () => {}) {
  const listed = listFaces(run, font);
  const result = convertFace(run, font, listed.fonts, face, mode, options, progress);
  return { ...result, runs: [listed.run, ...result.runs] };
}

// What each BTRON file of a conversion holds, as mivo-sheet counts it:
// "* F.zen: JIS X 0208, 6879 characters, 273 with a glyph".
export function parseCounts(stdout) {
  const counts = [];
  const pattern = /^\* (.+): (.+), (\d+) characters, (\d+) with a glyph/;
  for (const line of englishLines(stdout).split('\n')) {
    const m = pattern.exec(line);
    const file = m && folderName(m[1]);
    if (m && isBtronFile(file)) counts.push({ file, set: m[2], characters: Number(m[3]), glyphs: Number(m[4]) });
  }
  return counts;
}

// The files of a face, grouped as they go: the TrueType file that its
// BTRON files go with (`converted`: the copy, or the font picked) and its
// .zen and .han, then its pictures, then anything else it offered (a copy
// that was not converted). `offered` holds { name, ... } records.
export function groupFiles(offered, converted) {
  const btron = [], pictures = [], other = [];
  for (const file of offered) {
    if (file.name === converted || isBtronFile(file.name)) btron.push(file);
    else if (file.name.endsWith('.png')) pictures.push(file);
    else other.push(file);
  }
  const rank = (file) => (file.name === converted ? 0 : file.name.endsWith('.zen') ? 1 : 2);
  btron.sort((a, b) => rank(a) - rank(b));
  pictures.sort((a, b) => (a.name.endsWith('.zen.png') ? 0 : 1) - (b.name.endsWith('.zen.png') ? 0 : 1));
  return { btron, pictures, other };
}

// A text drawn as a BTRON system draws it from a conversion's files, by
// `mivo-sheet FONT --text TEXT`: the run, FONT.text.png, and how many of its
// characters the files cannot draw, as mivo-sheet counts them
// ("* F.text.png: JIS X 0208, 14 characters, 1 missing, 1 line, 276 x 48 px").
export function drawText(run, font, btronFiles, text) {
  const files = { [font.name]: font.bytes };
  for (const file of btronFiles) files[file.name] = file.bytes;
  const args = [fileArgument(font.name), '--text', text];
  const result = run('mivo-sheet', args, files);
  // The picture is the one its line names.
  const counts = /^\* (.+): .*, (\d+) characters?, (\d+) missing, \d+ lines?, \d+ x \d+ px$/m.exec(englishLines(result.stdout));
  const name = counts ? folderName(counts[1]) : null;
  return { run: { program: 'mivo-sheet', args, status: result.status, stdout: result.stdout, stderr: result.stderr },
           name, png: (name !== null && result.files[name]) || null, characters: counts ? Number(counts[2]) : 0,
           missing: counts ? Number(counts[3]) : null };
}

// The -d listing of the font that was converted (mivo lists single fonts
// only, so a collection's is its copy's); its stdout, when `onStdout` is
// given, in chunks of bytes as written.
export function listFont(run, font, onStdout) {
  const args = [fileArgument(font.name), '-d'];
  const result = run('mivo', args, { [font.name]: font.bytes }, { onStdout });
  return { program: 'mivo', args, ...result };
}

// How much of a listing the page shows; the whole is a file to download.
export const listingHeadBytes = 1 << 20;

// The part of a listing's first bytes that the page shows: all of them
// when they are the whole listing, else up to the last whole line.
export function listingHead(head, size) {
  if (head.length >= size) return { bytes: head, whole: true };
  const end = head.lastIndexOf(10) + 1;
  return { bytes: head.subarray(0, end), whole: false };
}

// The block layout of a BTRON file by its size, among the module's
// layouts (mivo.layouts()); -1 for none.
export function layoutOf(layouts, bytes) {
  return layouts.findIndex((l) => l.size === bytes.length);
}

// What the cell at column `column`, line `line` of a sheet of a BTRON
// file of layout `layout` holds: its BTRON code, its EUC code (sheets
// labelled so), its index in the block and its glyph index (0xFFFF: none).
// Null outside the set's cells. Cell c of line l is block cell
// l x cellsPerLine + c in every layout.
export function cellAt(layout, bytes, column, line) {
  if (!layout || column < 0 || line < 0 || column >= layout.cellsPerLine || line >= layout.lines) return null;
  const index = line * layout.cellsPerLine + column;
  const at = layout.cellsAt + 2 * index;
  if (index >= layout.cells || at + 2 > bytes.length) return null;
  const code = (((layout.firstCode >> 8) + Math.floor(index / layout.rowWidth)) << 8) |
    ((layout.firstCode & 0xff) + (index % layout.rowWidth));
  const euc = layout.euc ? ((0xa1 + line) << 8) | (0xa1 + column) : null;
  return { code, euc, index, glyph: bytes[at] | (bytes[at + 1] << 8) };
}

export function hex4(n) {
  return n.toString(16).toUpperCase().padStart(4, '0');
}
