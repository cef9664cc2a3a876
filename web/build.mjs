// Inlines the page into one file: page.html with page.css, and one module
// script made of the page's modules, which carries the worker's source
// (mivo.mjs, the module with its wasm, fflate's browser build, then the
// worker's modules) as a string. The page's modules import one another only by
// name, so joining them and dropping their import lines and export words
// gives the same program. The worker is a classic one: a page opened from
// file:// cannot start a module worker from a blob: URL. The About section
// gets mivo's license and the third-party notices as text
// (scripts/license-text, scripts/third-party-notices web).
// Usage: node web/build.mjs MIVO_MJS OUT_HTML LICENSE_TXT NOTICES_TXT
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [moduleFile, outFile, licenseFile, noticesFile] = process.argv.slice(2);
if (!moduleFile || !outFile || !licenseFile || !noticesFile) {
  console.error('usage: node web/build.mjs MIVO_MJS OUT_HTML LICENSE_TXT NOTICES_TXT');
  process.exit(2);
}

const read = (name) => fs.readFileSync(path.join(here, name), 'utf8');

// fflate from web/node_modules (npm ci of web/package-lock.json): its
// browser build sets self.fflate, and an import of it becomes a read of that.
const fflateFile = path.join(here, 'node_modules/fflate/umd/index.js');

function joinModules(names) {
  return names.map((name) => {
    const text = read(name).replace(/^import [^;]+ from '\.\/[\w.]+';\n/gm, '')
      .replace(/^import (\{[^}]+\}) from 'fflate';\n/gm, (_, names) => `const ${names} = self.fflate;\n`).replace(/^export (?=const |function |async function |let )/gm, '');
    if (/^\s*(import|export)\s/m.test(text)) throw new Error(`${name}: an import or export the build cannot join`);
    return `// ${name}\n${text}`;
  }).join('\n');
}

// A string literal that is safe inside a <script> element.
function scriptString(text) {
  return JSON.stringify(text).replace(/<\//g, '<\\/').replace(/<!--/g, '<\\x21--').replace(/\u2028/g, '\\u2028')
    .replace(/\u2029/g, '\\u2029');
}

// mivo.mjs as a classic script: its exports dropped, its one import.meta
// (where Emscripten looks for files beside it, which it has none) the worker's URL.
function classicModule(text) {
  const classic = text.replace(/^export default \w+;$/m, '').replace(/^export (?=async function createMivo\()/m, '')
    .replace(/\bimport\.meta\.url\b/g, 'self.location.href');
  if (/^export |\bimport\.meta\b/m.test(classic)) throw new Error(`${moduleFile}: an export or import.meta left`);
  return classic;
}

const workerSource = `${classicModule(fs.readFileSync(moduleFile, 'utf8'))}\n${fs.readFileSync(fflateFile, 'utf8')}\n` +
  joinModules(['catalog_ja.js', 'program_lines.js', 'route.js', 'zip_writer.js', 'worker.js']);
const pageScript = joinModules(['catalog_ja.js', 'program_lines.js', 'messages.js', 'route.js', 'zip.js', 'pool.js', 'sheet_view.js', 'page_state.js',
  'listing_view.js', 'preview_view.js', 'face_view.js', 'page.js']);
if (!pageScript.includes('WORKER_SOURCE')) throw new Error('page.js: no WORKER_SOURCE');
const script = pageScript.replace('WORKER_SOURCE', () => scriptString(workerSource));
const style = read('page.css');
for (const [name, text] of [['script', script], ['style', style]]) {
  if (/<\/(script|style)/i.test(text)) throw new Error(`the page's ${name} would end its element early`);
}
const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const aboutText = (file) => {
  const text = fs.readFileSync(file, 'utf8');
  if (!text.trim()) throw new Error(`${file}: empty`);
  return escapeHtml(text.replace(/\n$/, ''));
};
const template = read('page.html');
for (const mark of ['<!-- style -->', '<!-- script -->', '<!-- license -->', '<!-- notices -->']) {
  if (!template.includes(mark)) throw new Error(`page.html: no ${mark}`);
}
const html = template
  .replace('<!-- license -->', () => aboutText(licenseFile))
  .replace('<!-- notices -->', () => aboutText(noticesFile))
  .replace('<!-- style -->', () => `<style>\n${style}</style>`)
  .replace('<!-- script -->', () => `<script type="module">\n${script}</script>`);
fs.writeFileSync(outFile, html);
