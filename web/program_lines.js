// The programs print their lines in the language the page asked for; the
// page reads them (faces, grids, counts, faults) in English. A Japanese
// line goes back to its English text through the catalog: each catalog
// text with conversions (%s, %d, %04X...) reads as a pattern whose values
// are put into the English text, each value itself read back the same way
// (a reason inside a fault line). Lines the catalog does not know, and
// English lines, stay as they are.
import { japanese } from './catalog_ja.js';

const lineConversion = /%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t)?[diouxXs]/;
const lineConversions = new RegExp(lineConversion.source, 'g');
const escapePattern = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

let lineReaders = null;

// One reader per catalog text of one line, the most specific (the most
// fixed text) first, so that a pattern that is mostly a value never wins
// over one that says more.
function makeLineReaders() {
  const made = [];
  for (const [english, text] of Object.entries(japanese)) {
    const from = text.replace(/\n$/, ''), to = english.replace(/\n$/, '');
    if (from === to || from.includes('\n') || !/[^\x00-\x7f]/.test(from)) continue;
    const pieces = from.split(lineConversions), englishPieces = to.split(lineConversions);
    if (pieces.length !== englishPieces.length) continue;
    made.push({
      pattern: new RegExp(`^${pieces.map(escapePattern).join('(.*?)')}$`, 's'),
      englishPieces,
      fixed: pieces.join('').length,
    });
  }
  return made.sort((a, b) => b.fixed - a.fixed);
}

export function englishLine(line, depth = 0) {
  if (!/[^\x00-\x7f]/.test(line) || depth > 2) return line;
  lineReaders ||= makeLineReaders();
  for (const reader of lineReaders) {
    const m = reader.pattern.exec(line);
    if (!m) continue;
    return reader.englishPieces.map((piece, i) => (i === 0 ? piece : englishLine(m[i], depth + 1) + piece)).join('');
  }
  if (depth > 0) return line;
  // mivo-prep puts its catalog texts after "* " or "# ".
  const prefixed = /^([*#] )(.+)$/s.exec(line);
  if (prefixed) {
    const rest = englishLine(prefixed[2], depth + 1);
    if (rest !== prefixed[2]) return prefixed[1] + rest;
  }
  // A fault line joins its parts with ": " ('# "NAME": WHAT: REASON').
  const parts = line.split(': ');
  return parts.length > 1 ? parts.map((part) => englishLine(part, depth + 1)).join(': ') : line;
}

// Every line of a program's output, read back into English.
export function englishLines(text) {
  return text.split('\n').map((line) => englishLine(line)).join('\n');
}
