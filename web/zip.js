// The one .zip of a batch: for each face, the TrueType file that its BTRON
// files go with and its .zen and .han, under the programs' names, in a
// folder per font file, and its pictures in that folder's own pictures/
// folder; and README.txt, in the page's language, saying which files go to
// the BTRON system. zip_writer.js writes it.

// A folder for each font file: its name without the extension; a second
// file of the same base name gets " (2)", and so on.
export function zipFolders(fontNames) {
  const folders = new Map(), used = new Set();
  for (const name of fontNames) {
    if (folders.has(name)) continue;
    const base = name.replace(/\.[^.]*$/, '') || name;
    let folder = base;
    for (let n = 2; used.has(folder); n++) folder = `${base} (${n})`;
    used.add(folder);
    folders.set(name, folder);
  }
  return folders;
}

export const picturesFolder = 'pictures';
export const readmeName = 'README.txt';

// The members, in order: faces is [{ font, btron: [{ name, ... }],
// pictures: [...] }], each face's files as they go (groupFiles); a name
// met twice in one folder is written once. A member that goes to BTRON
// carries the number of its face (`btron`); a picture, null.
export function zipMembers(faces) {
  const folders = zipFolders(faces.map((face) => face.font));
  const members = [], seen = new Set();
  const add = (file, path, btron = null) => {
    if (seen.has(path)) return;
    seen.add(path);
    members.push({ ...file, path, btron });
  };
  for (const [index, face] of faces.entries()) {
    const folder = folders.get(face.font);
    for (const file of face.btron) add(file, `${folder}/${file.name}`, index);
    for (const file of face.pictures || []) add(file, `${folder}/${picturesFolder}/${file.name}`);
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
