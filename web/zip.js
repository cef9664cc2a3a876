// The one .zip of a batch: for each face, the TrueType file that its BTRON
// files go with, its .zen and .han, and its pictures, under the programs'
// names, in a folder per font file; zip_writer.js writes it.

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

// The members, in order: faces is [{ font, files: [{ name, ... }] }], each
// face's files as they go (groupFiles); a name met twice in one folder is
// written once.
export function zipMembers(faces) {
  const folders = zipFolders(faces.map((face) => face.font));
  const members = [], seen = new Set();
  for (const face of faces) {
    for (const file of face.files) {
      const path = `${folders.get(face.font)}/${file.name}`;
      if (seen.has(path)) continue;
      seen.add(path);
      members.push({ ...file, path });
    }
  }
  return members;
}
