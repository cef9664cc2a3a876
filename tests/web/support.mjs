// What the browser edition's tests share: the module, the native programs
// of the same build, the fonts, and runs of either kind compared.
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = path.resolve(root, process.env.MIVO_WEB_DIR || 'build/web');
const nativeDir = path.resolve(root, process.env.MIVO_NATIVE_DIR || 'build/test-release');
const nativePrograms = {
  mivo: path.join(nativeDir, 'src/mivo'),
  'mivo-prep': path.join(nativeDir, 'src/prep/mivo-prep'),
  'mivo-sheet': path.join(nativeDir, 'src/sheet/mivo-sheet'),
  'mivo-btron': path.join(nativeDir, 'src/route/mivo-btron'),
};

export async function loadModule() {
  const { createMivo } = await import(path.join(webDir, 'mivo.mjs'));
  return createMivo();
}

// The real fonts of the suite: CI requires them, elsewhere a missing one is
// left out.
const realFontPaths = [
  '/usr/share/fonts/truetype/konatu/Konatu.ttf',
  '/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf',
  '/usr/share/fonts/truetype/baekmuk/dotum.ttf',
  '/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf',
  '/usr/share/fonts/truetype/arphic/uming.ttc',
  '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc',
];
export const bigCollectionPath = '/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc';

export function fontAt(file) {
  if (!fs.existsSync(file)) {
    if (process.env.CI === 'true') throw new Error(`missing font ${file} (scripts/install-deps test)`);
    return null;
  }
  return { name: path.basename(file), bytes: new Uint8Array(fs.readFileSync(file)) };
}

export function sampleFont() {
  return fontAt(path.join(root, 'samples/sample.ttf'));
}

export function realFonts() {
  return realFontPaths.map(fontAt).filter(Boolean);
}

// Refusals made from the sample font: cut short, its Unicode records
// relabelled as symbol ones (3,0), and a BTRON file in a font's place.
export function brokenFonts(module) {
  const sample = sampleFont().bytes;
  const symbol = sample.slice();
  const view = new DataView(symbol.buffer);
  const tables = view.getUint16(4);
  for (let t = 0; t < tables; t++) {
    const entry = 12 + 16 * t;
    if (String.fromCharCode(...symbol.subarray(entry, entry + 4)) !== 'cmap') continue;
    const cmap = view.getUint32(entry + 8);
    for (let r = 0; r < view.getUint16(cmap + 2); r++) {
      const record = cmap + 4 + 8 * r;
      view.setUint16(record, 3);
      view.setUint16(record + 2, 0);
    }
  }
  const han = module.run('mivo', ['sample.ttf'], { 'sample.ttf': sample }).files['sample.han'];
  return [
    { name: 'damaged.ttf', bytes: sample.slice(0, 400) },
    { name: 'symbol.ttf', bytes: symbol },
    { name: 'sample.han', bytes: han },
  ];
}

// A small sfnt made here: a name table of Macintosh records, each
// { id, bytes } (Mac Roman bytes as they stand), and a (3,1) format 4
// cmap of `segments`, each { start, end, delta }, with no glyph array. 200
// segments over the whole plane make a 24 KB font whose -d listing runs to
// 13 million lines.
export function madeFont({ names = [{ id: 1, bytes: [...Buffer.from('Made')] }], segments = [], pad = 0 }) {
  const be16 = (v) => [(v >> 8) & 255, v & 255];
  const be32 = (v) => [(v >>> 24) & 255, (v >>> 16) & 255, (v >>> 8) & 255, v & 255];
  const count = segments.length;
  let exponent = 0;
  while ((2 << exponent) <= count) exponent++;
  const format4 = [...be16(4), 0, 0, ...be16(0), ...be16(2 * count), ...be16(2 << exponent), ...be16(exponent),
                   ...be16((2 * count - (2 << exponent)) & 0xffff)];
  for (const s of segments) format4.push(...be16(s.end));
  format4.push(0, 0);
  for (const s of segments) format4.push(...be16(s.start));
  for (const s of segments) format4.push(...be16(s.delta));
  for (let i = 0; i < count; i++) format4.push(0, 0);
  // Unread words after the arrays give the font its size.
  for (let i = 0; i < pad; i++) format4.push(0, 1);
  format4.splice(2, 2, ...be16(format4.length));
  const cmap = [...be16(0), ...be16(1), ...be16(3), ...be16(1), ...be32(12), ...format4];
  const strings = [];
  const records = names.map(({ id, bytes }) => {
    const record = [...be16(1), ...be16(0), ...be16(0), ...be16(id), ...be16(bytes.length), ...be16(strings.length)];
    strings.push(...bytes);
    return record;
  });
  const name = [...be16(0), ...be16(names.length), ...be16(6 + 12 * names.length), ...records.flat(), ...strings];
  const tables = [['cmap', cmap], ['name', name]];
  const out = [...be32(0x00010000), ...be16(tables.length), ...be16(32), ...be16(1), ...be16(0)];
  const body = [];
  let at = 12 + 16 * tables.length;
  for (const [tag, bytes] of tables) {
    while (bytes.length % 4) bytes.push(0);
    out.push(...Buffer.from(tag, 'latin1'), ...be32(0), ...be32(at), ...be32(bytes.length));
    body.push(...bytes);
    at += bytes.length;
  }
  return new Uint8Array([...out, ...body]);
}

// The font of the long listing: 200 segments, each 0x0000-0xFFFF.
export function longListingFont() {
  const segments = Array.from({ length: 200 }, (_, s) => ({ start: 0, end: 0xffff, delta: s }));
  return { name: 'long.ttf', bytes: madeFont({ segments, pad: 11000 }) };
}

// Thirty single-face fonts for one batch: the sample and the real fonts
// that are no collection, in turn, each under a name of its own.
export function thirtyFonts() {
  const singles = [sampleFont(), ...realFonts().filter((f) => !f.name.endsWith('.ttc'))];
  return Array.from({ length: 30 }, (_, i) => {
    const font = singles[i % singles.length];
    return { name: `${String(i + 1).padStart(2, '0')}-${font.name}`, bytes: font.bytes };
  });
}

function listTree(dir, prefix = '', into = {}) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) listTree(full, `${prefix}${entry.name}/`, into);
    else into[prefix + entry.name] = fs.statSync(full).ino;
  }
  return into;
}

// One native run in a fresh folder that holds just `files`: the same
// record as the module's run gives.
// In `language` ('en' or 'ja'), as the module's runs are told.
export function runNative(program, args, files, language = 'en') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mivo-web-'));
  try {
    for (const [name, bytes] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
      fs.writeFileSync(path.join(dir, name), bytes);
    }
    const before = listTree(dir);
    const env = { ...process.env, LC_ALL: language === 'ja' ? 'ja_JP.UTF-8' : 'C.UTF-8' };
    const child = spawnSync(nativePrograms[program], args, { cwd: dir, maxBuffer: 1 << 28, env });
    if (child.error) throw child.error;
    const written = {};
    for (const [name, ino] of Object.entries(listTree(dir))) {
      const bytes = new Uint8Array(fs.readFileSync(path.join(dir, name)));
      if (before[name] !== ino || !Buffer.from(bytes).equals(Buffer.from(files[name]))) written[name] = bytes;
    }
    const decoder = new TextDecoder();
    return { status: child.status, stdout: decoder.decode(child.stdout), stderr: decoder.decode(child.stderr),
             stdoutBytes: new Uint8Array(child.stdout), stderrBytes: new Uint8Array(child.stderr), files: written };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A native run whose stdout may be too long to hold as text: its SHA-256,
// its size and its first `headBytes` bytes.
export function nativeStdoutDigest(program, args, files, headBytes = 1 << 20) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mivo-web-'));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
    const out = fs.openSync(path.join(dir, 'stdout'), 'w');
    const child = spawnSync(nativePrograms[program], args, { cwd: dir, stdio: ['ignore', out, 'ignore'] });
    fs.closeSync(out);
    if (child.error) throw child.error;
    return fileDigest(path.join(dir, 'stdout'), headBytes);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A file's SHA-256, size and first `headBytes` bytes, read a piece at a time.
export function fileDigest(file, headBytes = 1 << 20) {
  const hash = crypto.createHash('sha256');
  const piece = Buffer.alloc(8 << 20);
  const fd = fs.openSync(file, 'r');
  let size = 0, head = Buffer.alloc(0);
  try {
    for (let got; (got = fs.readSync(fd, piece, 0, piece.length, null)) > 0; size += got) {
      hash.update(piece.subarray(0, got));
      if (head.length < headBytes) head = Buffer.concat([head, piece.subarray(0, Math.min(got, headBytes - head.length))]);
    }
  } finally {
    fs.closeSync(fd);
  }
  return { sha: hash.digest('hex'), size, head };
}

// The differences between two runs' records, as lines; none when equal.
export function differences(expected, actual) {
  const found = [];
  for (const key of ['status', 'stdout', 'stderr']) {
    if (expected[key] !== actual[key]) {
      found.push(`${key}: expected ${JSON.stringify(String(expected[key]).slice(0, 200))}, ` +
                 `got ${JSON.stringify(String(actual[key]).slice(0, 200))}`);
    }
  }
  for (const key of ['stdoutBytes', 'stderrBytes']) {
    if (expected[key] && actual[key] && !Buffer.from(expected[key]).equals(Buffer.from(actual[key]))) {
      found.push(`${key}: ${expected[key].length} bytes expected, ${actual[key].length} given, or other bytes`);
    }
  }
  const names = new Set([...Object.keys(expected.files), ...Object.keys(actual.files)]);
  for (const name of [...names].sort()) {
    const a = expected.files[name], b = actual.files[name];
    if (!a || !b) found.push(`${name}: written by ${a ? 'the native program' : 'the module'} only`);
    else if (!Buffer.from(a).equals(Buffer.from(b))) {
      // A picture must show the same pixels; equal bytes are aimed for
      // and counted apart.
      if (name.endsWith('.png') && samePixels(a, b)) tally.pngBytesDiffer++;
      else found.push(`${name}: bytes differ (${a.length} vs ${b.length})`);
    }
  }
  return found;
}

// Tallies of the comparisons made, printed at the end of a test file.
export const tally = { runs: 0, files: 0, bytes: 0, mismatches: 0, pngBytesDiffer: 0 };

export function compareRun(module, program, args, files, language = 'en') {
  const expected = runNative(program, args, files, language);
  const actual = module.run(program, args, files, { language });
  const found = differences(expected, actual);
  tally.runs++;
  tally.files += Object.keys(expected.files).length;
  for (const b of Object.values(expected.files)) tally.bytes += b.length;
  if (found.length > 0) tally.mismatches++;
  return { expected, actual, found };
}

// The pixels of a PNG of 8-bit samples (what mivo-sheet writes): width,
// height, channels and the unfiltered rows.
export function decodePng(bytes) {
  const buffer = Buffer.from(bytes);
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error('not 8-bit samples');
      channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[body[9]];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[x - channels] : 0, b = up[x], c = x >= channels ? up[x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

export function samePixels(a, b) {
  const pa = decodePng(a), pb = decodePng(b);
  return pa.width === pb.width && pa.height === pb.height && pa.channels === pb.channels && pa.pixels.equals(pb.pixels);
}

// What a face gives on the command line: native mivo-btron's folder (each
// file as "FOLDER/NAME"), then native mivo-sheet's pictures of that
// folder's files (each by its own name), with the mivo-btron run. A name
// that begins with '-' is given as ./NAME, as a user would type it.
export function nativeFace(font, face, mode, collection, flags = []) {
  const arg = (name) => (name.startsWith('-') ? `./${name}` : name);
  const modeFlags = { jis: [], gb: ['-gb'], ksc: ['-ksc'] }[mode];
  const args = [arg(font.name), ...(collection ? ['-i', String(face)] : []), ...modeFlags, ...flags];
  const routed = runNative('mivo-btron', args, { [font.name]: font.bytes });
  const files = { ...routed.files };
  const flat = Object.fromEntries(Object.entries(routed.files).map(([p, bytes]) => [p.split('/').pop(), bytes]));
  const converted = Object.keys(flat).find((name) => !/\.(zen|han)$/.test(name));
  if (routed.status === 0 && converted) {
    Object.assign(files, runNative('mivo-sheet', [arg(converted)], flat).files);
  }
  return { run: routed, files };
}
