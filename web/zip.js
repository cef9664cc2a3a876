// The one .zip of a batch: for each face, the TrueType file that its BTRON
// files go with and its .zen and .han, under the programs' names, in a
// folder per font file, and its pictures in that folder's own pictures/
// folder; and README.txt, in the page's language, saying which files go to
// the BTRON system. zip_writer.js writes it.
import { baseName } from './route.js';

// A member is one folder and one file name, each a name that every
// extractor takes as it stands: no '/', '\' or ':' (a Windows path), no
// control character, and neither '.' nor '..' (nor only dots, which
// Windows drops). Such a character becomes '_'.
export function memberPart(name) {
  const part = name.replace(/[/\\:\u0000-\u001f\u007f-\u009f]/g, '_');
  return /^\.*$/.test(part) ? part.replace(/\./g, '_') || '_' : part;
}

// `name` if it is not in `used`, else `name (2)`, `name (3)`, ... before
// its extension, when it has one.
function unusedName(name, used, extension = '') {
  const stem = extension ? name.slice(0, -extension.length) : name;
  let chosen = name;
  for (let n = 2; used.has(chosen); n++) chosen = `${stem} (${n})${extension}`;
  used.add(chosen);
  return chosen;
}

// A folder for each font file of the batch ({ key, name }; one key, one
// file): mivo's base name of it; a second file of the same name, or of the
// same base name, gets " (2)", and so on. Returns key -> folder.
export function zipFolders(fonts) {
  const folders = new Map(), used = new Set();
  for (const { key, name } of fonts) {
    if (folders.has(key)) continue;
    folders.set(key, unusedName(memberPart(baseName(name)), used));
  }
  return folders;
}

export const picturesFolder = 'pictures';
export const readmeName = 'README.txt';

// The members, in order: faces is [{ font: { key, name }, btron: [{ name, ... }],
// pictures: [...] }], each face's files as they go (groupFiles). The same
// name met twice in one folder is one file (a font file that several faces
// go with) and is written once; two names that become one member name are
// both kept. A member that goes to BTRON carries the number of its face
// (`btron`); a picture, null.
export function zipMembers(faces) {
  const folders = zipFolders(faces.map((face) => face.font));
  const members = [], given = new Map(), used = new Map();
  const add = (file, folder, btron = null) => {
    if (!used.has(folder)) {
      used.set(folder, new Set());
      given.set(folder, new Set());
    }
    if (given.get(folder).has(file.name)) return;
    given.get(folder).add(file.name);
    const part = memberPart(file.name);
    const extension = /(\.[^.]+)*$/.exec(part.replace(/^\.+/, ''))[0];
    members.push({ ...file, path: `${folder}/${unusedName(part, used.get(folder), extension)}`, btron });
  };
  for (const [index, face] of faces.entries()) {
    const folder = folders.get(face.font.key);
    for (const file of face.btron) add(file, folder, index);
    for (const file of face.pictures || []) add(file, `${folder}/${picturesFolder}`);
  }
  return members;
}

// README.txt for `members` (zipMembers), in the language of `say`: which
// files go to the BTRON system together (a line for each face), and what
// the pictures are. CR LF and a byte order mark, so that every editor on
// Windows reads it.
export function zipReadme(members, say) {
  const btron = new Map();
  for (const member of members) {
    if (member.btron === null) continue;
    if (!btron.has(member.btron)) btron.set(member.btron, []);
    btron.get(member.btron).push(member.path);
  }
  const lines = [say('readme.title'), '', say('readme.btron'), ''];
  for (const paths of btron.values()) lines.push(`    ${paths.join('    ')}`);
  lines.push('', say('files.note'), '', say('readme.pictures', { folder: picturesFolder }), '');
  return `\ufeff${lines.join('\r\n')}`;
}
