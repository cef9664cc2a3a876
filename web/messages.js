// Every text of the page's own, keyed by message: the English text here,
// its Japanese text from po/ja.po (catalog_ja.js, which
// tools/gen_catalog.py writes), where the programs' texts are too. The
// programs' lines are not here: they stay as printed, and the page puts
// its explanation of a refusal or a failure beside them.
// {name} in a text is filled in from the parameters given.

import { japanese } from './catalog_ja.js';
import { englishLine } from './program_lines.js';

export const languages = ['ja', 'en'];

export const english = {
  'page.title': 'mivo: TrueType fonts to BTRON font files',
  'page.intro': 'Converts TrueType and OpenType fonts to BTRON font files, in this page: the fonts never leave the computer.',
  'lang.label': 'Language',
  'pick.label': 'Drop fonts anywhere on the page, or pick them (several files, and collections, at once):',
  'mode.label': 'Character set',
  'mode.jis': 'JIS X 0208 with JIS X 0201 (Japanese)',
  'mode.gb': 'GB2312 (simplified Chinese)',
  'mode.ksc': 'KS C 5601 (Korean)',
  'option.windows-forms': 'Fill the characters the font has only under their Windows forms (untick for mivo-btron --no-windows-forms)',
  'face.label': 'Font of the collection',
  'cancel': 'Cancel',
  'progress.working': 'working',
  'progress.batch': '{done} of {total} fonts ended',
  'progress.listing': 'listing: {lines} lines, {size}',
  'progress.zip': 'making the .zip',
  'results.heading': 'Fonts',
  'results.empty': 'No font yet.',
  'results.file': 'File',
  'results.family': 'Family',
  'results.style': 'Style',
  'results.route': 'Route',
  'results.counts': 'Characters with a glyph',
  'results.state': 'State',
  'route.direct': 'as it stands',
  'route.copy': "mivo-prep's copy",
  'route.copy-truetype': "mivo-prep's copy, with TrueType outlines",
  'state.busy': 'working',
  'state.done': 'done',
  'state.failed': 'failed',
  'counts.file': '{file}: {glyphs} of {characters}',
  'counts.separator': ', ',
  'download-all': 'Download everything as one .zip',
  'log.heading': 'What the programs printed',
  'route.sentence': 'Through a copy: {reason}.',
  'route.cff': "its outlines are CFF, which a system that draws TrueType fonts may not draw, so mivo converts mivo-prep's copy, whose outlines are TrueType ones",
  'route.filled': 'Characters of the set drawn with the glyph of their Windows form: {filled}.',
  'files.heading': 'Files',
  'files.btron': 'For BTRON: the files of the face\'s folder, which go to the BTRON system together (one base name, as mivo-btron named them)',
  'files.pictures': 'Pictures: for you to look at, not for the BTRON system',
  'files.other': 'Other files',
  'files.note': 'The .zen and .han files hold no outlines, only the indices of glyphs in that one TrueType file, so the outline file must travel with them.',
  'files.bytes': '{size} bytes',
  'readme.title': 'mivo: BTRON font files, one folder for each font converted',
  'readme.btron': 'For BTRON: in each folder, the TrueType file and its .zen and .han files go to the BTRON system together, under the names they have here:',
  'readme.pictures': 'Not for BTRON: the pictures in the {folder} folder show the characters of each file, for you to look at.',
  'sheets.heading': 'Sheets',
  'zoom.label': 'Zoom',
  'zoom.fit': 'fit',
  'cell.prompt': 'Point at a cell, or tap it.',
  'cell.info': '{file}: code {code} · {character} · {glyph}',
  'cell.euc': '{code} (EUC {euc})',
  'cell.no-character': 'not a character of the set',
  'cell.no-glyph': 'no glyph',
  'cell.glyph': 'glyph {glyph}',
  'cell.outside': '{file}: outside the cells',
  'sheet.alt': 'the sheet of {file}',
  'sheet.caption': '{file}: {set}, {characters} characters, {glyphs} with a glyph, {without} without',
  'listing.heading': 'Listing',
  'listing.button': "Show the font's -d listing",
  'listing.note': 'The first {shown} of {lines} lines; the whole listing ({size}) is in the file:',
  'size.mb': '{size} MB',
  'explain.not-a-font': 'This file is not a font, or it is damaged.',
  'explain.damaged': 'The font is damaged: a table it needs is missing or cut short. Try another copy of the font.',
  'explain.no-unicode': 'The font has no Unicode character map that mivo or mivo-prep can use, so it cannot be converted.',
  'explain.too-big': 'The font maps more characters than one BTRON conversion can take; it cannot be converted as it is.',
  'explain.not-btron': 'This file is not a BTRON font file that mivo writes.',
  'explain.freetype': 'The pictures could not be drawn: FreeType does not open this font. The BTRON files were written.',
  'explain.other-font': 'The BTRON file points at glyphs this font does not have: it was made from another font.',
  'explain.file': 'The page could not read or write a file in its memory. Reload the page and try again.',
  'explain.no-btron': 'There was no BTRON file to draw.',
  'explain.cancelled': 'You cancelled the run. Pick the fonts again, or change a choice, to start over.',
  'explain.worker': 'The page ran out of memory or stopped. Reload the page and try fewer fonts at once.',
  'explain.subtable': 'mivo does not read this font\'s character map as it stands.',
  'about.summary': 'About mivo: its license, and the notices of the libraries in this page',
  'preview.heading': 'Your text, as BTRON will draw it',
  'preview.label': 'Type a text: it is drawn from the chosen font\'s BTRON files, as the BTRON system draws it.',
  'preview.sample': 'BTRONで日本語を書きます。ひらがな、カタカナ、漢字、ＡＢＣ abc 123',
  'preview.missing': '{missing} of {characters} characters cannot be drawn from these files (boxes).',
  'preview.all': 'All {characters} characters can be drawn from these files.',
  'preview.alt': 'the text drawn from {file}',
};

// A text the catalog lacks stays English; the tests keep the catalog whole.
export const messages = {
  en: english,
  ja: Object.fromEntries(Object.entries(english).map(([key, text]) => [key, japanese[text] ?? text])),
};

// The page's language: the one chosen before, if any, else Japanese when
// the browser puts Japanese first, else English.
export function pickLanguage(browserLanguages, saved) {
  if (languages.includes(saved)) return saved;
  const first = (browserLanguages && browserLanguages[0]) || '';
  return /^ja(-|$)/i.test(first) ? 'ja' : 'en';
}

export function text(lang, key, params = {}) {
  const template = (messages[lang] || messages.en)[key];
  if (template === undefined) throw new Error(`no text ${key}`);
  return template.replace(/\{(\w+)\}/g, (_, name) => String(params[name]));
}

// The page's explanation of a program's "# " line, by its key; null for a
// line it has none for.
const explanations = [
  [/^# (cannot read TrueType header|not a font file|damaged offset table|damaged collection header)$/, 'explain.not-a-font'],
  [/^# (cannot read (name|cmap) table|bad cmap table|no (head|name) table|damaged head table|table .* past the end of the file|collection entry past the end of the file|failed to convert cmap table)$/, 'explain.damaged'],
  [/^# (no Unicode cmap subtable|cannot convert this TTF file \(.*\))$/, 'explain.no-unicode'],
  [/^# (the BMP mapping does not fit a format 4 subtable|the copy would pass the 4 GiB an sfnt can address)$/, 'explain.too-big'],
  [/^# ".*": (not a BTRON font file|not a layout that mivo writes .*|\d+ bytes, but a .* file has \d+|damaged code map block)$/, 'explain.not-btron'],
  [/^# ".*": (not a font that FreeType opens|FreeType cannot draw it at \d+ px)$/, 'explain.freetype'],
  [/^# .*: \d+ glyph indices beyond the font's \d+ glyphs/, 'explain.other-font'],
  [/^# (".*": )?(file (read|write) error|file open error\((read|write)\)|would replace the font being read|output would replace the font being read)$/, 'explain.file'],
  [/^# no \.zen or \.han file/, 'explain.no-btron'],
  [/^# cancelled$/, 'explain.cancelled'],
  [/^# the page's worker failed/, 'explain.worker'],
  [/^# make_btroncmaptable\(\)/, 'explain.subtable'],
];

// The line may be in either language; mivo-btron puts the font's name
// before the reason ("# "F.ttc", font 2: ...").
export function explanationOf(line) {
  const english = englishLine(line);
  const reason = english.replace(/^# ".*?"(, font \d+)?: /, '# ');
  for (const [pattern, key] of explanations) if (pattern.test(english) || pattern.test(reason)) return key;
  return null;
}
