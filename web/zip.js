// The one .zip of a batch: each face's folder as mivo-btron wrote it (the
// TrueType file, its .zen and its .han), the pictures apart in pictures/,
// a folder for each face there too, so that a face's folder holds only
// what goes to the BTRON system; and README.txt, in the page's language,
// saying which files go there. zip_writer.js writes it.

// A member is one folder and one file name, each a name that every
// extractor takes as it stands: no '/', '\' or ':' (a Windows path), no
// control character, and neither '.' nor '..' (nor only dots, which
// Windows drops). Such a character becomes '_'.
export function memberPart(name) {
  const part = name.replace(/[/\\:\u0000-\u001f\u007f-\u009f]/g, '_');
  return /^\.*$/.test(part) ? part.replace(/\./g, '_') || '_' : part;
}

export const picturesFolder = 'pictures';
export const readmeName = 'README.txt';

// `name` if it is not in `used`, else `name (2)`, `name (3)`, ...
function unusedName(name, used) {
  let chosen = name;
  for (let n = 2; used.has(chosen); n++) chosen = `${name} (${n})`;
  used.add(chosen);
  return chosen;
}

// The members, in order: faces is [{ btron: [{ path: "FOLDER/NAME", ... }],
// pictures: [{ name, ... }] }], each face's files as they go (groupFiles),
// its folder's kept as they are. Faces converted apart may bring one folder
// name twice: the second gets " (2)", and so on; no face's folder takes
// the name of the pictures' folder or of README.txt. A member that goes to
// BTRON carries the number of its face (`btron`); a picture, null.
export function zipMembers(faces) {
  const members = [], used = new Set([picturesFolder, readmeName]);
  for (const [index, face] of faces.entries()) {
    if (face.btron.length === 0) continue;
    const folder = unusedName(memberPart(face.btron[0].path.split('/')[0]), used);
    for (const file of face.btron) {
      members.push({ ...file, path: `${folder}/${memberPart(file.path.split('/').slice(1).join('/'))}`, btron: index });
    }
    for (const file of face.pictures || []) {
      members.push({ ...file, path: `${picturesFolder}/${folder}/${memberPart(file.name)}`, btron: null });
    }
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
