// The one .zip of a batch: each face's folder as mivo-btron wrote it, the
// TrueType file, its .zen and its .han; zip_writer.js writes it.

// A member is one folder and one file name, each a name that every
// extractor takes as it stands: no '/', '\' or ':' (a Windows path), no
// control character, and neither '.' nor '..' (nor only dots, which
// Windows drops). Such a character becomes '_'.
export function memberPart(name) {
  const part = name.replace(/[/\\:\u0000-\u001f\u007f-\u009f]/g, '_');
  return /^\.*$/.test(part) ? part.replace(/\./g, '_') || '_' : part;
}

// `name` if it is not in `used`, else `name (2)`, `name (3)`, ...
function unusedName(name, used) {
  let chosen = name;
  for (let n = 2; used.has(chosen); n++) chosen = `${name} (${n})`;
  used.add(chosen);
  return chosen;
}

// The members, in order: a list of faces' folders, each the files of one
// folder as mivo-btron wrote it ({ path: "FOLDER/NAME", ... }), kept as they
// are. Faces converted apart may bring one folder name twice: the second
// gets " (2)", and so on.
export function zipMembers(folders) {
  const members = [], used = new Set();
  for (const files of folders) {
    if (files.length === 0) continue;
    const folder = unusedName(memberPart(files[0].path.split('/')[0]), used);
    for (const file of files) members.push({ ...file, path: `${folder}/${memberPart(file.path.split('/').slice(1).join('/'))}` });
  }
  return members;
}
