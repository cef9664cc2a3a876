// The .zip of a batch, written by fflate (from npm, pinned in
// web/package-lock.json; the build inlines it into the worker).
import { zipSync } from 'fflate';

// The .zip of members [{ path, bytes }]: pictures stored as they are
// (PNG is compressed already), every other file deflated.
export function makeZip(members) {
  const tree = {};
  for (const { path, bytes } of members) tree[path] = [bytes, { level: path.endsWith('.png') ? 0 : 6 }];
  return zipSync(tree);
}
