// The page's logic, apart from the page: which programs run with which
// arguments, and what of their results the page shows and offers. Every
// run goes through `run(program, args, files)` of the module; the route
// itself is mivo-btron's, so each face's folder is the one the program
// writes on the command line:
//   mivo-btron FONT [-i N] [MODE] [--no-windows-forms]
//   then mivo-sheet on the files of the face's folder.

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

// mivo-btron's options that the page offers, each a checkbox (input#ID in
// #prep-options, ticked at first, as the program's default is) with the key
// of its label's text, and the flag that an unticked box passes. The list
// is the one place to add them.
export const routeOptions = [
  { offFlag: '--no-windows-forms', id: 'windows-forms', label: 'option.windows-forms' },
];

// The fonts of a file as `mivo-prep FONT -l` lists them, in either
// language: the rows the page shows while the faces convert.
export function parseFaces(listing) {
  const faces = [];
  let collection = false;
  let face = null;
  for (const line of englishLines(listing).split('\n')) {
    if (/^\* a collection of \d+ fonts$/.test(line)) collection = true;
    const start = /^\* font (\d+)$/.exec(line);
    if (start) {
      face = { index: Number(start[1]), family: '', style: '', cff: false };
      faces.push(face);
      continue;
    }
    const field = /^(\w+)\t+: (.*)$/.exec(line);
    if (!face || !field) continue;
    if (field[1] === 'family') face.family = field[2];
    else if (field[1] === 'style') face.style = field[2];
    else if (field[1] === 'outlines') face.cff = field[2] === 'CFF';
  }
  return { collection, faces };
}

// What mivo-btron says of a face that gave its files: "* "F.ttf": folder
// "IPAGothic-Regular" holds IPAGothic-Regular.ttf, ... (mivo-prep's copy, 2
// characters drawn with ...); 6000 of the 6879 characters of JIS X 0208
// have a glyph", in English (englishLines); a CFF face's copy is "mivo-prep's
// copy with TrueType outlines". Null for any other line.
export function parseFaceLine(line) {
  const m = /^\* .*: folder "([^"]*)" holds .* \((the font as it stands|mivo-prep's copy(?: with TrueType outlines)?(?:, (\d+) characters? drawn [^)]*)?)\); (\d+) of the (\d+) characters of (.+) have a glyph/.exec(line);
  if (!m) return null;
  return { folder: folderName(m[1]), copied: m[2] !== 'the font as it stands', filled: Number(m[3] || 0),
           glyphs: Number(m[4]), characters: Number(m[5]), set: m[6] };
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
// `mode` by mivo-btron, then draws the sheets of its folder's files by
// mivo-sheet. `progress(step, count, program)` is told before each run.
// Returns what the page shows: every run (program, args, status, stdout,
// stderr), the files offered (in the folder's order, each { name, path,
// bytes }, `path` the folder's name and the file's for a file of the
// folder; then the pictures), the BTRON files with their pictures and grids,
// the face's line (parseFaceLine, and `truetype` for a copy that gave a CFF
// face TrueType outlines), the name of the font file of the folder, and
// 'done' or 'failed'.
export function convertFace(run, font, fonts, face, mode, options = {}, progress = () => {}) {
  const { name, bytes } = font;
  const runs = [];
  const offered = [];
  const step = (program, args, files) => {
    progress(runs.length + 1, 2, program);
    const result = run(program, args, files);
    runs.push({ program, args, status: result.status, stdout: result.stdout, stderr: result.stderr });
    return result;
  };
  const finish = (state, extra = {}) => ({ state, runs, offered, sheets: [], fonts, route: null, ...extra });

  const args = [fileArgument(name), ...(fonts.collection ? ['-i', String(face)] : []), ...modeArguments[mode],
                ...(options.routeOptions || [])];
  const routed = step('mivo-btron', args, { [name]: bytes });
  const line = englishLines(routed.stdout).split('\n').map(parseFaceLine).find(Boolean) || null;
  if (routed.status !== 0 || !line) return finish('failed');
  const route = { ...line, truetype: false };

  // The folder's files as it holds them, under their own names.
  const inFolder = Object.entries(routed.files).filter(([path]) => path.startsWith(`${route.folder}/`))
    .map(([path, fileBytes]) => ({ name: path.slice(route.folder.length + 1), path, bytes: fileBytes }));
  const rank = (file) => (!isBtronFile(file.name) ? 0 : file.name.endsWith('.zen') ? 1 : 2);
  inFolder.sort((a, b) => rank(a) - rank(b));
  offered.push(...inFolder);
  const converted = inFolder.find((file) => !isBtronFile(file.name));
  const btron = inFolder.filter((file) => isBtronFile(file.name));
  if (!converted || btron.length === 0) return finish('failed', { route });
  // A copy of a CFF face (its -l listing told the outlines) that mivo-btron
  // names .ttf has TrueType outlines; one named .otf kept the CFF ones.
  const listed = fonts.faces.find((f) => f.index === face);
  route.truetype = line.copied && Boolean(listed && listed.cff) && /\.ttf$/i.test(converted.name);

  const sheetFiles = {};
  for (const file of inFolder) sheetFiles[file.name] = file.bytes;
  const sheet = step('mivo-sheet', [fileArgument(converted.name)], sheetFiles);
  const grids = parseGrids(sheet.stdout);
  const sheets = [];
  for (const file of btron) {
    const { picture = null, ...grid } = grids[file.name] || {};
    const png = picture && sheet.files[picture];
    if (png) offered.push({ name: picture, bytes: png });
    sheets.push({ file: file.name, bytes: file.bytes, picture: png ? picture : null, png: png || null,
                  grid: picture ? grid : null });
  }
  return finish(sheet.status === 0 ? 'done' : 'failed', { sheets, route, converted: converted.name });
}

// listFaces, then convertFace: one face from its font file, every run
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

// The files of a face, grouped as they go: its folder's (the TrueType file
// and its .zen and .han, in the folder's order), then its pictures, then
// anything else. `offered` holds { name, path, ... } records, `path` set
// for a file of the folder.
export function groupFiles(offered) {
  const btron = [], pictures = [], other = [];
  for (const file of offered) {
    if (file.path) btron.push(file);
    else if (file.name.endsWith('.png')) pictures.push(file);
    else other.push(file);
  }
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
